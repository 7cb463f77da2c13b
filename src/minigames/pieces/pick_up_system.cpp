// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/pieces/pick_up_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_pick_up.h"

namespace Kinnoli {

void PickUpSystem::OnBegin() {
  resetPosition = transform().localPosition;
  handler_ = Piece::HandlerNamed<WinPickUp>("WinPickUp");
  if (handler_) point = handler_->points();
}

void PickUpSystem::OnFrame() {
  Follow();
  // The count was read once, at start: a parcel that started at 0 keeps guiding for the whole scene.
  GuideWhenIdle(point == 0);
  if (point == 1) DisableHandGuide();
}

void PickUpSystem::OnDropped() {
  if (!OnTarget(kTolerance)) {
    if (correctForm) MissBackToBubble();
    return;
  }
  LandStart();
  CountAt(handler_, {"PickUpSystem", "WinPickUp", "parcel"});
  LandInWater();
  WaitSystem::Wait(this, 1.5f, [this] { MoveOutPickUp(); });
}

void PickUpSystem::MoveOutPickUp() {
  if (!PickUp) return;
  Tween::LocalMoveAxis(PickUp.Get(), Axis::X, kDriveOffX, 1.5f, Ease::Accelerate);
  if (auto* anim = PickUp->Get<AnimationController>()) anim->SetTrigger("Drive");
}

// The sum is read when this runs, not at the drop: an offset of 2 with a WinOrder of 5 gives layer
// 7.
void PickUpSystem::OrderBack() { SetSpriteOrder(AddOrderOfPaket + WinPickUp::WinOrder); }

}  // namespace Kinnoli
