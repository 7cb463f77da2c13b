// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/pieces/move_system.h"

#include "minigames/handlers/win_script.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {

// Looked up once: objects made later in the scene are not seen, and nothing is logged when one is missing.
void MoveSystem::OnBegin() {
  resetPosition = transform().localPosition;
  WinPrefab = SceneObject::FindByTag("WinPrefab");
  Stars = SceneObject::FindByName("Stars");
  PopSFX = SceneObject::FindByName("Pop");
  OoSFX = SceneObject::FindByName("Oo");
  GreatObj = SceneObject::FindByName("Great(Clone)");
  AnimalNameObj = SceneObject::FindByName("AnimalName(Clone)");
}

void MoveSystem::OnLifted() {
  SetSpriteOrder(6);
}

// Stays silent when the object or its audio source is absent, so a scene may leave a sound out.
void MoveSystem::PlaySource(const Ref<SceneObject>& o) {
  if (o)
    if (auto* src = o->Get<AudioSource>()) src->Play();
}

void MoveSystem::OnDropped() {
  // Without a silhouette the drop is neither counted nor sent home.
  if (!correctForm) return;
  if (!OnTarget(kTolerance)) {
    WrongDrop(OoSFX.Get());  // the "Oo" found at scene start
    // A missed animal goes from 6 while lifted to 4, the same sprite layer a placed one gets.
    SetSpriteOrder(4);
    return;
  }
  GlideOntoTarget(0.5f, Ease::Bounce);
  PlaySource(PopSFX);
  Piece::BurstAt(Stars.Get(), correctForm->transform.position());
  StartRoutine(PlayGreat());
  CountOn(handler_, WinPrefab, {"MoveSystem", "WinScript", "animal"});
  SettleTarget();
  ScaleBack();
  SetOrders(4, 3);
  DisableCollider();
  // Runs alongside PlayGreat, which was started in the same drop: the animal's sound comes at 1.5
  // s and the jump at 2 s, both after the 0.5 s glide.
  StartRoutine(BeforeJump(2));
}

Routine MoveSystem::BeforeJump(float seconds) {
  co_await Wait(seconds);
  Jump();
}

void MoveSystem::Jump() {
  Trigger("Jump");
  if (AnimalShadow)
    if (auto* anim = AnimalShadow->FindInChildren<AnimationController>(true)) anim->SetTrigger("Shadow");
}

void MoveSystem::PlayAnimalName() {
  if (AnimalNameObj)
    if (auto* voice = AnimalNameObj->Get<LocalizedAudioChanger>()) voice->PlayThisClip(AnimalNameClipNumber);
}

// The name is asked for at once and the animal's sound follows 1.5 s later, which leaves the name
// time to be heard first.
Routine MoveSystem::PlayGreat() {
  if (GreatObj) Great = GreatObj->Get<AudioSource>();
  PlayAnimalName();
  co_await Wait(1.5);
  Piece::PlayClipOn(Great.Get(), AnimalSound);
}

}  // namespace Kinnoli
