#include "minigames/pieces/toy_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_toy.h"
#include "minigames/pieces/draggable.h"
#include "minigames/pieces/piece_steps.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {

void ToySystem::OnBegin() {
  resetPosition = transform().localPosition;
  StartRoutine(BoatHonk(1));
}

Routine ToySystem::BoatHonk(float) {
  co_await Wait(3);
  if (auto* trail = Piece::TrailOf(owner())) trail->sortingOrder = 7;
}

void ToySystem::OnPress() {
  if (!Input::PointerPressed(0)) return;
  Piece::Lift(owner(), kLiftScale, startPosX, startPosY);
  moving = true;
  Piece::SetOrders(owner(), 16, 15);
}

void ToySystem::OnFrame() {
  if (moving && !finish) Piece::Follow(owner(), startPosX, startPosY);
}

void ToySystem::OnRelease() {
  moving = false;
  if (!correctForm) {
    Log::Error("ToySystem: '" + owner().name + "' has no place; the drop is ignored.");
    return;
  }
  if (!Piece::WithinTolerance(transform(), correctForm->transform, kTolerance)) {
    Piece::WrongDrop(*this, resetPosition);
    WaitSystem::Wait(this, 2, [this] { SortOrder(); });
    return;
  }
  WaitSystem::Wait(this, 0, [this] { MoveToCorrectForm(); });
  Piece::PlayNamedSound("Pop");
  if (PoofExplosionStars)
    if (auto* ps = PoofExplosionStars->Get<ParticleEffect>()) {
      ps->Play();
      PoofExplosionStars->transform.SetPosition(correctForm->transform.position());
    }
  SceneObject* handler = SceneObject::FindByName("WinToy");
  if (auto* win = handler ? handler->Get<WinToy>() : nullptr)
    win->AddPoints();
  else
    Log::Error("ToySystem: the handler 'WinToy' is missing; this toy is not counted.");
  Piece::SettleTarget(*correctForm);
  Piece::ScaleBack(owner());
  if (auto* col = Piece::ColliderOf(owner())) col->enabled = false;
  Piece::SetOrders(owner(), 9, 8);
}

void ToySystem::MoveToCorrectForm() {
  if (correctForm) Tween::Move(&owner(), correctForm->transform.position(), 1, Ease::Smooth);
  finish = true;
}

void ToySystem::BackToPosition() { Piece::BounceBack(owner(), resetPosition); }
void ToySystem::SortOrder() { Piece::SetOrders(owner(), 7, 6); }

Routine ToySystem::PlayGreat() {
  if (SceneObject* great = SceneObject::FindByName("Great(Clone)"))
    if (auto* voice = great->Get<LocalizedAudioChanger>()) voice->PlaySoundGreat();
  co_await Wait(0.5);
}

}  // namespace Kinnoli
