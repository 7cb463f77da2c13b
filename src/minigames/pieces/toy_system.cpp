// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/pieces/toy_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_toy.h"

namespace Kinnoli {

// Counts a toy dropped on target at once, while its snap is queued through a zero-second wait. A
// placed toy takes layers 9 and 8, above a returned one at 7 and 6 and below a lifted one at 16
// and 15.
void ToySystem::OnBegin() {
  resetPosition = transform().localPosition;
  StartRoutine(BoatHonk(1));
}

void ToySystem::OnLifted() {
  SetOrders(16, 15);
}

void ToySystem::OnDropped() {
  if (!OnTarget(kTolerance)) {
    WrongDrop();
    // Drawn above the others through its whole return.
    WaitSystem::Wait(this, 2, [this] { SortOrder(); });
    return;
  }
  WaitSystem::Wait(this, 0, [this] { MoveToCorrectForm(); });
  PopOnTarget(PoofExplosionStars.Get());
  CountAt(handler_, {"ToySystem", "WinToy", "toy"});
  SettleTarget();
  ScaleBack();
  DisableCollider();
  SetOrders(9, 8);
}

void ToySystem::SortOrder() {
  SetOrders(7, 6);
}

}  // namespace Kinnoli
