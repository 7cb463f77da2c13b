// SPDX-License-Identifier: GPL-3.0-or-later
// A fruit-basket piece: a grown fruit dragged into its hole in the basket (or onto its picture in the
// basket's bubble); it flies to the hole, jumps and settles at the handler's WinOrder.
#pragma once
#include "minigames/pieces/draggable.h"
#include "platform/core/routine.h"

namespace Kinnoli {

class WinFruit;

/// `correctForm` is its hole in the basket.
class FruitSystem : public DraggablePiece {
 public:
  FruitSystem() : DraggablePiece(kLiftScale) {}
  Ref<SceneObject> FruitBubble;  ///< its picture in the basket's bubble: a second drop area

  static constexpr float kLiftScale = 1.5f;
  static constexpr float kTolerance = 3.0f;

  void OnBegin() override;
  void OnLifted() override;
  void OnDropped() override;

  /// The basket's next place when it runs, so the handler has already counted this drop.
  void OrderBack() override;
  /// A short praise (a praise clip, then 0.5 s) that nothing in the game starts; a scene may.
  Routine PlayGreat() { return Piece::SayGreat(0.5); }

 private:
  Ref<WinFruit> handler_;  // the win handler, held from the first counted drop
  bool OnBubble() const;
  /// Started at scene start with 1, which it does not use: lifts the trail after 4 s.
  Routine BoatHonk(float) { return RaiseTrailAfter(4, 7); }
};

}  // namespace Kinnoli
