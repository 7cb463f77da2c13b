// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/handlers/win_feeding.h"

#include <string>

#include "minigames/pieces/feeding_system.h"
#include "platform/core/animation.h"
#include "platform/core/log.h"

namespace Kinnoli {

// Every count from 1 to 5: the animal's sound and jump at 2 s; then the next group's scene at 5 s, or, at
// the fifth, the celebration at 5 s and the egg at 6 s.
void WinFeeding::UpadatePoint() {
  if (currentPoints < 1 || currentPoints > kLastCount) return;
  After(2, [this] {
    AnimalSoundPlay();
    Jump();
  });
  switch (currentPoints) {
    case 1: After(5, [this] { LoadRandomSceneSea(); }); break;
    case 2: After(5, [this] { LoadRandomSceneAfrica(); }); break;
    case 3: After(5, [this] { LoadRandomSceneFarm(); }); break;
    case 4: After(5, [this] { LoadRandomSceneAir(); }); break;
    default:
      After(5, [this] { WinConfetti(); });
      After(6, [this] { ShowEgg(); });
      break;
  }
}

void WinFeeding::AnimalSoundPlay() {
  SceneObject* food = FindForStep("Banana", "no animal sound");
  if (!food) return;
  if (auto* piece = food->Get<FeedingSystem>())
    piece->PlayAnimalNameAndSound();
  else
    Log::Error("WinFeeding: 'Banana' has no FeedingSystem; no animal sound.");
}

void WinFeeding::Jump() {
  SceneObject* animal = FindForStep("Origin", "no jump");
  if (!animal) return;
  if (auto* anim = animal->FindInChildren<AnimationController>()) anim->SetTrigger("Jump");
  SceneObject* shadow = FindForStep("ShadowAnimal", "no shadow jump");
  if (!shadow) return;
  if (auto* anim = shadow->FindInChildren<AnimationController>()) anim->SetTrigger("Shadow");
}

}  // namespace Kinnoli
