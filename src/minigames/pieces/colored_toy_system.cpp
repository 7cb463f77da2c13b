// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/pieces/colored_toy_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_colored_toys.h"

namespace Kinnoli {

// Plays a toy's drag and drop with the base steps and its own order pairs for lifted, missed and
// placed. A correct drop counts at once but glides through a zero-second wait, so `finish` is set
// only when that wait runs.
void ColoredToySystem::OnBegin() {
  resetPosition = transform().localPosition;
  StartRoutine(BoatHonk(1));
}

void ColoredToySystem::OnLifted() { SetOrders(36, 35); }

void ColoredToySystem::OnDropped() {
  if (!OnTarget(kTolerance)) {
    if (!correctForm) return;
    WrongDrop();
    // The return is over 1 s after the miss, so these orders come a second after the toy is home.
    WaitSystem::Wait(this, 2, [this] { SortOrder(); });
    return;
  }
  WaitSystem::Wait(this, 0, [this] { MoveToCorrectForm(); });
  PopOnTarget(PoofExplosionStars.Get());
  CountAt(handler_, {"ColoredToySystem", "WinColoredToys", "toy"});
  Trigger("ColoredToys_Jump");
  SettleTarget();
  ScaleBack();
  DisableCollider();
  WaitSystem::Wait(this, 0.5f, [this] { SortOrderTrue(); });
}

void ColoredToySystem::SortOrderTrue() { SetOrders(29, 28); }
void ColoredToySystem::SortOrder() { SetOrders(37, 36); }

}  // namespace Kinnoli
