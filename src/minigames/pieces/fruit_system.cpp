#include "minigames/pieces/fruit_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_fruit.h"
#include "minigames/pieces/draggable.h"
#include "minigames/pieces/piece_steps.h"
#include "platform/log.h"
#include "platform/random.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {

void FruitSystem::OnBegin() {
  resetPosition = transform().localPosition;
  StartRoutine(BoatHonk(1));
}

Routine FruitSystem::BoatHonk(float) {
  co_await Wait(4);
  if (auto* trail = Piece::TrailOf(owner())) trail->sortingOrder = 7;
}

void FruitSystem::OnPress() {
  if (!Input::PointerPressed(0)) return;
  Piece::Lift(owner(), kLiftScale, startPosX, startPosY);
  moving = true;
  Piece::SetOrders(owner(), 16);
}

void FruitSystem::OnFrame() {
  if (moving && !finish) Piece::Follow(owner(), startPosX, startPosY);
}

void FruitSystem::OnRelease() {
  moving = false;
  if (!correctForm) {
    Log::Error("FruitSystem: '" + owner().name + "' has no hole in a basket; the drop is ignored.");
    return;
  }
  const bool inHole = Piece::WithinTolerance(transform(), correctForm->transform, kTolerance);
  const bool onBubble = FruitBubble && Piece::WithinTolerance(transform(), FruitBubble->transform, kTolerance);
  if (!inHole && !onBubble) {
    Piece::WrongDrop(*this, resetPosition);
    Piece::SetOrders(owner(), 8);
    return;
  }
  Piece::SnapAndPop(owner(), *correctForm, PoofExplosionStars.Get(), 1);
  finish = true;
  SceneObject* handler = SceneObject::FindByName("WinFruit");
  if (auto* win = handler ? handler->Get<WinFruit>() : nullptr)
    win->AddPoints();
  else
    Log::Error("FruitSystem: the handler 'WinFruit' is missing; this fruit is not counted.");
  if (auto* anim = Piece::AnimatorOf(owner())) anim->SetTrigger("FruitJump");
  Piece::SettleTarget(*correctForm);
  Piece::ScaleBack(owner());
  WaitSystem::Wait(this, 0.3f, [this] { OrderBack(); });
  if (auto* col = Piece::ColliderOf(owner())) col->enabled = false;
  WaitSystem::Wait(this, 0, [this] { HideTrailRenderer(); });
}

void FruitSystem::BackToPosition() { Piece::BounceBack(owner(), resetPosition); }
void FruitSystem::OrderBack() { Piece::SetOrders(owner(), WinFruit::WinOrder); }
void FruitSystem::HideTrailRenderer() {
  if (auto* trail = Piece::TrailOf(owner())) trail->sortingOrder = 0;
}

Routine FruitSystem::PlayGreat() {
  if (SceneObject* great = SceneObject::FindByName("Great(Clone)"))
    if (auto* voice = great->Get<LocalizedAudioChanger>()) voice->PlayThisClip(Random::Range(0, 4));
  co_await Wait(0.5);
}

}  // namespace Kinnoli
