#include "minigames/pieces/tractor_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_tractor.h"
#include "platform/log.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {

void TractorSystem::OnBegin() {
  resetPosition = transform().localPosition;
  StartRoutine(BoatHonk(1));
}

Routine TractorSystem::BoatHonk(float) {
  co_await Wait(4);
  SetTrailOrder(7);
}

void TractorSystem::OnPress() {
  if (!Lift(kLiftScale)) return;
  SetSpriteOrder(8);
}

void TractorSystem::OnRelease() {
  moving = false;
  if (!OnTarget(kTolerance)) {
    WrongDrop();
    SetSpriteOrder(8);
    return;
  }
  GlideOntoTarget(1, Ease::Smooth);
  Piece::PlayNamedSound("Pop");
  Piece::BurstAt(PoofExplosionStars.Get(), correctForm->transform.position());
  SceneObject* handler = SceneObject::FindByName("WinTractor");
  if (auto* win = handler ? handler->Get<WinTractor>() : nullptr)
    win->AddPoints();
  else
    Log::Error("TractorSystem: the handler 'WinTractor' is missing; this vegetable is not counted.");
  Trigger("HarvestJump");
  SettleTarget();
  ScaleBack();
  WaitSystem::Wait(this, 0.5f, [this] { OrderBack(); });
  DisableCollider();
  WaitSystem::Wait(this, 0, [this] { HideTrailRenderer(); });
}

// The order of the batch being loaded when it runs, so the handler has already counted this drop.
void TractorSystem::OrderBack() { SetSpriteOrder(WinTractor::WinOrder); }
void TractorSystem::HideTrailRenderer() { SetTrailOrder(0); }

Routine TractorSystem::PlayGreat() {
  if (SceneObject* great = SceneObject::FindByName("Great(Clone)"))
    if (auto* voice = great->Get<LocalizedAudioChanger>()) voice->PlaySoundGreat();
  co_await Wait(0.5);
}

}  // namespace Kinnoli
