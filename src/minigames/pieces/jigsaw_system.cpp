// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/pieces/jigsaw_system.h"

#include "minigames/handlers/win_jigsaw.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {

// Looked up once: the slot must stand in the scene under its exact name from the start.
void JigsawSystem::OnBegin() {
  resetPosition = transform().localPosition;
  correctForm = SceneObject::FindByName("s" + owner().name);
  stars = SceneObject::FindByName("Stars");
}

void JigsawSystem::OnLifted() {
  SetOrders(kLiftedOrder, kLiftedTrailOrder);
}

// After every other object has moved: the piece closes half the gap to the finger each frame.
void JigsawSystem::OnLateFrame() {
  if (!moving || finish) return;
  Vec3 p = Piece::PointerWorld();
  Vec3& local = transform().localPosition;
  local = Vec3::Lerp(local, {p.x - startPosX, p.y - startPosY, local.z}, kFollow);
}

// The test is where the piece is, not where the finger is: a fast flick still lands short.
void JigsawSystem::OnDropped() {
  if (OnTarget(kTolerance)) {
    CorrectDrop();
    return;
  }
  WrongDrop(1.0f);  // back to a scale of (1, 1, 1)
  SetOrders(kDroppedOrder, kDroppedTrailOrder);
}

void JigsawSystem::CorrectDrop() {
  GlideOntoTarget(0.5f, Ease::Bounce);
  PopOnTarget(stars.Get());
  Count(WinJigsaw::Instance(), {"JigsawSystem", "WinJigsaw", "piece"});
  SettleTarget();
  SetOrders(kPlacedOrder, kPlacedTrailOrder);
  DisableCollider();
  ScaleBack(1);
}

void JigsawSystem::PlayAnimalNameAndSound() { StartRoutine(AnimalNameAndSound()); }

void JigsawSystem::PlayAnimalName() {
  SceneObject* voice = SceneObject::FindByName("TransportName");
  if (!voice) voice = SceneObject::FindByName("AnimalName(Clone)");
  if (!voice) return;
  if (auto* changer = voice->Get<LocalizedAudioChanger>()) changer->PlayThisClip(animalNameClipNumber);
}

Routine JigsawSystem::AnimalNameAndSound() {
  soundName = Get<AudioSource>();
  PlayAnimalName();
  co_await Wait(1);
  if (soundName && animalSound) soundName->PlayOneShot(animalSound);
}

}  // namespace Kinnoli
