// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/pieces/tractor_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_tractor.h"

namespace Kinnoli {

// Counts a well-placed vegetable between LandStart and LandFinish, so the handler has counted it
// before OrderBack reads WinOrder. A miss takes the shared wrong drop and keeps layer 8, the same
// as when lifted.
void TractorSystem::OnBegin() {
  resetPosition = transform().localPosition;
  StartRoutine(BoatHonk(1));
}

void TractorSystem::OnLifted() {
  SetSpriteOrder(8);
}

void TractorSystem::OnDropped() {
  if (!OnTarget(kTolerance)) {
    WrongDrop();
    SetSpriteOrder(8);
    return;
  }
  LandStart();
  CountAt(handler_, {"TractorSystem", "WinTractor", "vegetable"});
  LandFinish("HarvestJump", 0.5f);
}

void TractorSystem::OrderBack() { SetSpriteOrder(WinTractor::WinOrder); }

}  // namespace Kinnoli
