// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/handlers/win_boat_shape.h"

#include "platform/core/animation.h"
#include "platform/core/tween.h"

namespace Kinnoli {

// Every count moves the fountain. 3, 6, 9: the boat sails off at 1 s and the next scene (81..90) comes at
// 3 s. 12: the boat sails off at 1 s, the celebration at 3 s and the egg at 5 s. At a scene's last count
// the delayed steps are scheduled first; a missing fountain or animal there keeps the jump (and at 12 the
// egg) from coming.
void WinBoatShape::UpdatePoint() {
  if (currentPoints < 1 || currentPoints > kLastCount) return;
  if (currentPoints % kPerScene != 0) {
    MoveFountain();
    return;
  }
  After(1, [this] { BoatMoveAway(); });
  if (EndsScene(currentPoints, kPerScene, kLastCount)) {
    After(3, [this] { LoadRandomScene(kNextFirst, kNextLast); });
    if (MoveFountain()) AnimalJump();
    return;
  }
  After(3, [this] { WinConfetti(); });
  if (MoveFountain() && AnimalJump()) After(5, [this] { ShowEgg(); });
}

bool WinBoatShape::MoveFountain() {
  SceneObject* fountain = FindForStep("Fountain", "the fountain stays where it is");
  if (!fountain) return false;
  const float y = kFountainY[(currentPoints - 1) % kPerScene];
  Tween::LocalMoveAxis(fountain, Axis::Y, y, 1, Ease::Smooth);
  return true;
}

bool WinBoatShape::AnimalJump() {
  SceneObject* animal = FindForStep("Animal", "the animal on board does not jump");
  if (!animal) return false;
  if (auto* anim = animal->FindInChildren<AnimationController>(true)) anim->SetTrigger("Jump");
  return true;
}

}  // namespace Kinnoli
