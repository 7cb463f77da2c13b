// SPDX-License-Identifier: GPL-3.0-or-later
// A tractor piece: a ripe vegetable dragged onto its place on the tractor's cart; it jumps and settles at
// the handler's WinOrder, so each batch lies on the one before.
#pragma once
#include "minigames/pieces/draggable.h"
#include "platform/core/routine.h"

namespace Kinnoli {

class WinTractor;

/// `correctForm` is its place on the cart.
class TractorSystem : public DraggablePiece {
 public:
  TractorSystem() : DraggablePiece(kLiftScale) {}

  static constexpr float kLiftScale = 1.1f;
  static constexpr float kTolerance = 1.2f;

  void OnBegin() override;
  void OnLifted() override;
  void OnDropped() override;

  /// The batch being loaded when it runs, so the handler has already counted this drop.
  void OrderBack() override;
  /// A short praise (a praise clip, then 0.5 s) that nothing in the game starts; a scene may.
  Routine PlayGreat() { return Piece::SayGreat(0.5); }

 private:
  Ref<WinTractor> handler_;  // the win handler, held from the first counted drop
  /// Started at scene start with 1, which it does not use: lifts the trail after 4 s.
  Routine BoatHonk(float) { return RaiseTrailAfter(4, 7); }
};

}  // namespace Kinnoli
