// SPDX-License-Identifier: GPL-3.0-or-later
// A coloured-toy piece: a toy sorted into its own place in the box of its colour.
#pragma once
#include "minigames/pieces/draggable.h"
#include "platform/core/routine.h"

namespace Kinnoli {

class WinColoredToys;

class ColoredToySystem : public DraggablePiece {
 public:
  ColoredToySystem() : DraggablePiece(kLiftScale) {}

  static constexpr float kLiftScale = 1.5f;
  static constexpr float kTolerance = 2.0f;

  void OnBegin() override;
  void OnLifted() override;
  void OnDropped() override;

  void SortOrderTrue();  ///< placed: 29 / 28
  void SortOrder();      ///< missed: 37 / 36, above a lifted toy
  /// A short praise (a praise clip, then 0.5 s) that nothing in the game starts; a scene may.
  Routine PlayGreat() { return Piece::SayGreat(0.5); }

 private:
  Ref<WinColoredToys> handler_;  // the win handler, held from the first counted drop
  /// Started at scene start with 1, which it does not use: lifts the trail after 3 s.
  Routine BoatHonk(float) { return RaiseTrailAfter(3, 7); }
};

}  // namespace Kinnoli
