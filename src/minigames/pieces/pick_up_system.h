// SPDX-License-Identifier: GPL-3.0-or-later
// A pick-up piece: a parcel in its bubble, loaded onto its place on a little truck, which then drives
// off. The cooking piece's sibling, with the count read once and the truck's drive.
#pragma once
#include "minigames/pieces/bubble_piece.h"

namespace Kinnoli {

class WinPickUp;

class PickUpSystem : public BubblePiece {
 public:
  PickUpSystem() : BubblePiece(0, 31) {}

  Ref<SceneObject> PickUp;  ///< the truck that drives off once this parcel is on
  int AddOrderOfPaket = 0;  ///< added to WinPickUp::WinOrder: the loaded parcel's layer in its truck

  static constexpr float kDriveOffX = 20;

  void OnBegin() override;
  void OnFrame() override;
  void OnDropped() override;

  void MoveOutPickUp();
  void OrderBack() override;
  /// A short praise (a praise clip, then 1 s) that nothing in the game starts; a scene may.
  Routine LocalGreat() { return Piece::SayGreat(1); }

 private:
  Ref<WinPickUp> handler_;  // the win handler, found when the parcel begins
};

}  // namespace Kinnoli
