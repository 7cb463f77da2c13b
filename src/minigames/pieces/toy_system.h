// SPDX-License-Identifier: GPL-3.0-or-later
// A toys-pick piece: the toy a child asks for, dragged to its place by the child; the snap starts right
// after the release. A missed toy stays drawn on top for two seconds, through its whole return.
#pragma once
#include "minigames/pieces/draggable.h"
#include "platform/core/routine.h"

namespace Kinnoli {

class WinToy;

/// `correctForm` is its place by the child who wants it.
class ToySystem : public DraggablePiece {
 public:
  ToySystem() : DraggablePiece(kLiftScale) {}

  static constexpr float kLiftScale = 1.5f;
  static constexpr float kTolerance = 4.0f;

  void OnBegin() override;
  void OnLifted() override;
  void OnDropped() override;

  void SortOrder();
  /// A short praise (a praise clip, then 0.5 s) that nothing in the game starts; a scene may.
  Routine PlayGreat() { return Piece::SayGreat(0.5); }

 private:
  Ref<WinToy> handler_;  // the win handler, held from the first counted drop
  /// Started at scene start with 1, which it does not use: lifts the trail after 3 s.
  Routine BoatHonk(float) { return RaiseTrailAfter(3, 7); }
};

}  // namespace Kinnoli
