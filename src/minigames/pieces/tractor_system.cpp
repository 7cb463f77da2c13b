#include "minigames/pieces/tractor_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_tractor.h"

namespace Kinnoli {

void TractorSystem::OnBegin() {
  resetPosition = transform().localPosition;
  StartRoutine(BoatHonk(1));
}

void TractorSystem::OnPress() {
  if (!Lift(kLiftScale)) return;
  SetSpriteOrder(8);
}

void TractorSystem::OnRelease() {
  moving = false;
  if (!OnTarget(kTolerance)) {
    WrongDrop();
    SetSpriteOrder(8);
    return;
  }
  GlideOntoTarget(1, Ease::Smooth);
  PopOnTarget(PoofExplosionStars.Get());
  CountAt<WinTractor>("WinTractor", "TractorSystem", "vegetable");
  Trigger("HarvestJump");
  SettleTarget();
  ScaleBack();
  WaitSystem::Wait(this, 0.5f, [this] { OrderBack(); });
  DisableCollider();
  WaitSystem::Wait(this, 0, [this] { HideTrailRenderer(); });
}

// The order of the batch being loaded when it runs, so the handler has already counted this drop.
void TractorSystem::OrderBack() { SetSpriteOrder(WinTractor::WinOrder); }
void TractorSystem::HideTrailRenderer() { SetTrailOrder(0); }

}  // namespace Kinnoli
