#include "minigames/pieces/toy_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_toy.h"
#include "platform/log.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {

void ToySystem::OnBegin() {
  resetPosition = transform().localPosition;
  StartRoutine(BoatHonk(1));
}

Routine ToySystem::BoatHonk(float) {
  co_await Wait(3);
  SetTrailOrder(7);
}

void ToySystem::OnPress() {
  if (!Lift(kLiftScale)) return;
  SetSpriteOrder(16);
  SetTrailOrder(15);
}

void ToySystem::OnRelease() {
  moving = false;
  if (!OnTarget(kTolerance)) {
    WrongDrop();
    // Drawn above the others through its whole return.
    WaitSystem::Wait(this, 2, [this] { SortOrder(); });
    return;
  }
  WaitSystem::Wait(this, 0, [this] { MoveToCorrectForm(); });
  Piece::PlayNamedSound("Pop");
  Piece::BurstAt(PoofExplosionStars.Get(), correctForm->transform.position());
  SceneObject* handler = SceneObject::FindByName("WinToy");
  if (auto* win = handler ? handler->Get<WinToy>() : nullptr)
    win->AddPoints();
  else
    Log::Error("ToySystem: the handler 'WinToy' is missing; this toy is not counted.");
  SettleTarget();
  ScaleBack();
  DisableCollider();
  SetSpriteOrder(9);
  SetTrailOrder(8);
}

void ToySystem::MoveToCorrectForm() {
  if (correctForm) GlideOntoTarget(1, Ease::Smooth);
}

void ToySystem::SortOrder() {
  SetSpriteOrder(7);
  SetTrailOrder(6);
}

Routine ToySystem::PlayGreat() {
  if (SceneObject* great = SceneObject::FindByName("Great(Clone)"))
    if (auto* voice = great->Get<LocalizedAudioChanger>()) voice->PlaySoundGreat();
  co_await Wait(0.5);
}

}  // namespace Kinnoli
