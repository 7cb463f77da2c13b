#include "minigames/pieces/fruit_system.h"

#include <cmath>

#include "app/wait_system.h"
#include "minigames/handlers/win_fruit.h"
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
  SetTrailOrder(7);
}

void FruitSystem::OnPress() {
  if (!Lift(kLiftScale)) return;
  SetSpriteOrder(16);
}

void FruitSystem::OnRelease() {
  moving = false;
  const bool onBubble = FruitBubble && OnBubble();
  if (!correctForm || (!OnTarget(kTolerance) && !onBubble)) {
    WrongDrop();
    SetSpriteOrder(8);
    return;
  }
  // Let go on its bubble picture or in its hole: either way it flies into the hole.
  GlideOntoTarget(1, Ease::Smooth);
  Piece::PlayNamedSound("Pop");
  Piece::BurstAt(PoofExplosionStars.Get(), correctForm->transform.position());
  SceneObject* handler = SceneObject::FindByName("WinFruit");
  if (auto* win = handler ? handler->Get<WinFruit>() : nullptr)
    win->AddPoints();
  else
    Log::Error("FruitSystem: the handler 'WinFruit' is missing; this fruit is not counted.");
  Trigger("FruitJump");
  SettleTarget();
  ScaleBack();
  WaitSystem::Wait(this, 0.3f, [this] { OrderBack(); });
  DisableCollider();
  WaitSystem::Wait(this, 0, [this] { HideTrailRenderer(); });
}

bool FruitSystem::OnBubble() const {
  // The picture sits in its bubble, which rises and sinks with its basket: compare in the fruit's frame,
  // so a hidden bubble's picture is where it is drawn, not where it would be shown.
  Vec3 at = FruitBubble->transform.position();
  if (Transform* parent = transform().parent()) at = parent->WorldToLocal(at);
  const Vec3 here = transform().localPosition;
  return std::fabs(here.x - at.x) <= kTolerance && std::fabs(here.y - at.y) <= kTolerance;
}

void FruitSystem::OrderBack() { SetSpriteOrder(WinFruit::WinOrder); }
void FruitSystem::HideTrailRenderer() { SetTrailOrder(0); }

Routine FruitSystem::PlayGreat() {
  if (SceneObject* great = SceneObject::FindByName("Great(Clone)"))
    if (auto* voice = great->Get<LocalizedAudioChanger>()) voice->PlayThisClip(Random::Range(0, 4));
  co_await Wait(0.5);
}

}  // namespace Kinnoli
