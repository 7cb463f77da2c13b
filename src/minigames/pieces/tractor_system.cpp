#include "minigames/pieces/tractor_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_tractor.h"
#include "minigames/pieces/draggable.h"
#include "minigames/pieces/piece_steps.h"
#include "platform/log.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {

void TractorSystem::OnBegin() {
  resetPosition = transform().localPosition;
  StartRoutine(BoatHonk(1));
}

Routine TractorSystem::BoatHonk(float) {
  co_await Wait(4);
  if (auto* trail = Piece::TrailOf(owner())) trail->sortingOrder = 7;
}

void TractorSystem::OnPress() {
  if (!Input::PointerPressed(0)) return;
  Piece::Lift(owner(), kLiftScale, startPosX, startPosY);
  moving = true;
  Piece::SetOrders(owner(), 8);
}

void TractorSystem::OnFrame() {
  if (moving && !finish) Piece::Follow(owner(), startPosX, startPosY);
}

void TractorSystem::OnRelease() {
  moving = false;
  if (!correctForm) {
    Log::Error("TractorSystem: '" + owner().name + "' has no place on the tractor; the drop is ignored.");
    return;
  }
  if (!Piece::WithinTolerance(transform(), correctForm->transform, kTolerance)) {
    Piece::WrongDrop(*this, resetPosition);
    Piece::SetOrders(owner(), 8);
    return;
  }
  Piece::SnapAndPop(owner(), *correctForm, PoofExplosionStars.Get(), 1);
  finish = true;
  SceneObject* handler = SceneObject::FindByName("WinTractor");
  if (auto* win = handler ? handler->Get<WinTractor>() : nullptr)
    win->AddPoints();
  else
    Log::Error("TractorSystem: the handler 'WinTractor' is missing; this vegetable is not counted.");
  if (auto* anim = Piece::AnimatorOf(owner())) anim->SetTrigger("HarvestJump");
  Piece::SettleTarget(*correctForm);
  Piece::ScaleBack(owner());
  WaitSystem::Wait(this, 0.5f, [this] { OrderBack(); });
  if (auto* col = Piece::ColliderOf(owner())) col->enabled = false;
  WaitSystem::Wait(this, 0, [this] { HideTrailRenderer(); });
}

void TractorSystem::BackToPosition() { Piece::BounceBack(owner(), resetPosition); }
void TractorSystem::OrderBack() { Piece::SetOrders(owner(), WinTractor::WinOrder); }
void TractorSystem::HideTrailRenderer() {
  if (auto* trail = Piece::TrailOf(owner())) trail->sortingOrder = 0;
}

Routine TractorSystem::PlayGreat() {
  if (SceneObject* great = SceneObject::FindByName("Great(Clone)"))
    if (auto* voice = great->Get<LocalizedAudioChanger>()) voice->PlaySoundGreat();
  co_await Wait(0.5);
}

}  // namespace Kinnoli
