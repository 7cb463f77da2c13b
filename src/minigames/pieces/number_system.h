// SPDX-License-Identifier: GPL-3.0-or-later
// A number piece: an answer card dragged into the hole of a sum; the right one says its number.
// It is drawn by two children: the digit "C" in front and its badge "Shape" behind.
#pragma once
#include "minigames/pieces/draggable.h"
#include "platform/core/routine.h"

namespace Kinnoli {

class WinNumber;

/// A sum part that can say its name: a number, "plus" or "equals" on the voice object "NumberName".
class NumberSound : public Component {
 public:
  int NameClipNumber = 0;
  void PlayNumberName();
};

class NumberSystem : public DraggablePiece {
 public:
  NumberSystem() : DraggablePiece(kLiftScale) {}
  Ref<SceneObject> WinPrefab;  ///< "WinNumber", taken at start
  Color originalColor = Color::White();

  static constexpr float kLiftScale = 1.5f;
  static constexpr float kTolerance = 3.0f;

  void OnBegin() override;
  void OnLifted() override;
  void OnDropped() override;

  void BackToPosition() override;
  void OrderBack() override;
  /// A short praise (a praise clip, then 0.3 s) that nothing in the game starts; a scene may.
  Routine PlayGreat() { return Piece::SayGreat(0.3); }

 private:
  Ref<WinNumber> handler_;  // the win handler, held from the first counted drop
  void SetOrders(int front, int back) const;
  Drawable* Front() const;  ///< the digit, child "C"
  Sprite* Back() const;     ///< the badge, child "Shape"
  /// A miss tints the badge.
  Sprite* sprite() const override { return Back(); }
};

}  // namespace Kinnoli
