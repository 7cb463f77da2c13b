// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/pieces/fruit_system.h"

#include <cmath>

#include "app/wait_system.h"
#include "minigames/handlers/win_fruit.h"

namespace Kinnoli {

void FruitSystem::OnBegin() {
  resetPosition = transform().localPosition;
  StartRoutine(BoatHonk(1));
}

void FruitSystem::OnLifted() {
  SetSpriteOrder(16);
}

void FruitSystem::OnDropped() {
  const bool onBubble = FruitBubble && OnBubble();
  if (!correctForm || (!OnTarget(kTolerance) && !onBubble)) {
    WrongDrop();
    SetSpriteOrder(8);
    return;
  }
  // Let go on its bubble picture or in its hole: either way it flies into the hole.
  LandStart();
  CountAt(handler_, {"FruitSystem", "WinFruit", "fruit"});
  LandFinish("FruitJump", 0.3f);
}

bool FruitSystem::OnBubble() const {
  // The picture sits in its bubble, which rises and sinks with its basket: compare in the fruit's frame,
  // so a hidden bubble's picture is where it is drawn, not where it would be shown.
  Vec3 at = FruitBubble->transform.position();
  if (Transform* parent = transform().parent()) at = parent->WorldToLocal(at);
  const Vec3 here = transform().localPosition;
  return std::fabs(here.x - at.x) <= kTolerance && std::fabs(here.y - at.y) <= kTolerance;
}

void FruitSystem::OrderBack() { SetSpriteOrder(WinFruit::WinOrder); }

}  // namespace Kinnoli
