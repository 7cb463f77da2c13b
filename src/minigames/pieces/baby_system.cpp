// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/pieces/baby_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_baby.h"
#include "platform/core/log.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {

// Runs a piece that is tested against `correctForm` but comes to rest at `CorrectBaby`, a separate
// object. A release goes through OnDropped to CorrectDrop or MissedDrop, and both of these play
// Jump. A correct drop also starts PlayGreat, a routine that runs on beside the landing, while a
// miss leaves its later steps to timers.
void BabySystem::OnBegin() {
  cam = MainCamera();
  resetPosition = transform().localPosition;
}

void BabySystem::OnLifted() {
  SetOrders(10, 9);
}

void BabySystem::OnDropped() {
  // Both are checked up front because CorrectDrop, PopOnTarget and SettleTarget use them without a
  // check of their own.
  if (!correctForm || !CorrectBaby) {
    Log::Error("BabySystem: '" + owner().name + "' has no mother or resting place; the drop is ignored.");
    return;
  }
  if (OnTarget(kTolerance))
    CorrectDrop();
  else
    MissedDrop();
}

void BabySystem::CorrectDrop() {
  Tween::Move(&owner(), CorrectBaby->transform.position(), 0.5f, Ease::Smooth);
  // Set by hand, since this landing does not go through GlideOntoTarget; it stops Follow from
  // moving the baby again.
  finish = true;
  Jump();
  JumpTrue();
  PopOnTarget(Piece::InScene("Stars"));
  StartRoutine(PlayGreat());
  CountAt(handler_, {"BabySystem", "WinBaby", "match"});
  SettleTarget();
  ScaleBack();
  SetOrders(5, 4);
  DisableCollider();
}

void BabySystem::MissedDrop() {
  Trigger("FalseShake");
  // Both waits count from the miss: the hop comes at 0.5 s, the move starts at 1 s and, taking 0.5
  // s, ends at 1.5 s.
  WaitSystem::Wait(this, 0.5f, [this] { Jump(); });
  WaitSystem::Wait(this, 1, [this] { BackToPosition(); });
  Piece::PlayNamedSound("Oo");
  ScaleBack();
  SetSpriteOrder(7);
  if (auto* s = sprite()) s->color = Piece::kWrongTint;
  SetTrailOrder(6);
}

void BabySystem::Jump() {
  Trigger("JumpDown");
  if (auto* s = sprite()) s->color = Color::White();
}

void BabySystem::JumpTrue() {
  Trigger("Jump");
  if (correctForm)
    if (auto* mother = correctForm->FindInChildren<AnimationController>(true)) mother->SetTrigger("Jump");
}

void BabySystem::BackToPosition() { Tween::LocalMove(&owner(), resetPosition, 0.5f, Ease::Smooth); }

void BabySystem::PlayAnimalName() {
  SceneObject* o = Piece::InScene("AnimalName(Clone)");
  if (auto* voice = o ? o->Get<LocalizedAudioChanger>() : nullptr)
    voice->PlayThisClip(AnimalNameClipNumber);
  else
    Log::Error("BabySystem: 'AnimalName(Clone)' with its voice not found; the name is not spoken.");
}

Routine BabySystem::PlayGreat() {
  SceneObject* great = Piece::FindPraiseVoice("BabySystem");
  if (!great) co_return;
  Great = great->Get<AudioSource>();
  // Leaving here also skips the name, which is spoken only once the praise voice and its source
  // are found.
  if (!Great) co_return;
  PlayAnimalName();
  co_await Wait(1.5);
  Piece::PlayClipOn(Great.Get(), AnimalSound);
}

}  // namespace Kinnoli
