#include "minigames/pieces/boat_system.h"

#include "app/backsound.h"
#include "app/wait_system.h"
#include "minigames/handlers/win_boat.h"
#include "minigames/pieces/draggable.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace Kinnoli {

void BoatSystem::OnBegin() {
  resetPosition = transform().localPosition;
  if (SceneObject* boat = SceneObject::FindByName("Boat Group"))
    Tween::LocalMoveAxis(boat, Axis::X, 1, 3, Ease::Smooth);
  else
    Log::Warning("BoatSystem: 'Boat Group' not found in scene.");
  WinPrefab = SceneObject::FindByTag("WinPrefab");
  if (!WinPrefab) Log::Warning("BoatSystem: WinPrefab with tag not found in scene.");
  Splash = SceneObject::FindByName("Splash");
  if (!Splash) Log::Warning("BoatSystem: Splash object not found in scene.");
  if (!correctForm) Log::Error("BoatSystem: correctForm is not assigned in Inspector!");
  if (!PoofExplosionStars) Log::Warning("BoatSystem: PoofExplosionStars is not assigned in Inspector.");
  StartRoutine(BoatHonk(1));
}

Routine BoatSystem::BoatHonk(float seconds) {
  co_await Wait(seconds);
  if (SceneObject* boat = SceneObject::FindByName("Boat"))
    if (auto* src = boat->Get<AudioSource>()) src->Play();
  co_await Wait(2);
  if (auto* sprite = Piece::SpriteOf(owner())) sprite->sortingOrder = 2;
  if (PoofExplosionStars)
    if (auto* ps = PoofExplosionStars->Get<ParticleEffect>()) ps->Play();
  co_await Wait(1);
  if (auto* trail = Piece::TrailOf(owner())) trail->sortingOrder = 5;
}

void BoatSystem::OnPress() {
  if (!Input::PointerPressed(0)) return;
  Vec3 p = Piece::PointerWorld();
  startPosX = p.x - transform().localPosition.x;
  startPosY = p.y - transform().localPosition.y;
  moving = true;
  Tween::Scale(&owner(), {kLiftScale, kLiftScale, 0}, 0.2f, Ease::Smooth);
  if (auto* sprite = Piece::SpriteOf(owner())) sprite->sortingOrder = 6;
}

void BoatSystem::OnFrame() {
  if (!moving || finish) return;
  Vec3 p = Piece::PointerWorld();
  Vec3& local = transform().localPosition;
  local = {p.x - startPosX, p.y - startPosY, local.z};
}

void BoatSystem::OnRelease() {
  moving = false;
  if (!correctForm) {
    Log::Error("BoatSystem: Cannot complete action, correctForm is null.");
    return;
  }
  if (Piece::WithinTolerance(transform(), correctForm->transform, kTolerance)) {
    Vec3 target = correctForm->transform.position();
    Tween::Move(&owner(), target, 1, Ease::Smooth);
    finish = true;
    Piece::PlayNamedSound("Pop");
    if (Splash)
      if (auto* ps = Splash->Get<ParticleEffect>()) {
        Splash->transform.SetPosition(target);
        ps->Play();
      }
    StartRoutine(PlayGreat());
    Jump();
    if (WinPrefab)
      if (auto* win = WinPrefab->Get<WinBoat>()) win->AddPoints();
    Tween::LocalMoveAxis(correctForm.Get(), Axis::Z, 0, 1, Ease::Smooth);
    Tween::Scale(&owner(), {1, 1, 0}, 0.2f, Ease::Smooth);
    if (auto* col = Piece::ColliderOf(owner())) col->enabled = false;
    WaitSystem::Wait(this, 0.3f, [this] { HideTrailRenderer(); });
    WaitSystem::Wait(this, 0.7f, [this] { SortingDuckOrder(); });
    return;
  }
  if (auto* anim = Piece::AnimatorOf(owner())) anim->SetTrigger("FalseShake");
  WaitSystem::Wait(this, 0.5f, [this] { BackToPosition(); });
  if (auto* sprite = Piece::SpriteOf(owner())) sprite->color = Piece::kWrongTint;
  Piece::PlayNamedSound("Oo");
  Tween::Scale(&owner(), {1, 1, 0}, 0.2f, Ease::Smooth);
}

void BoatSystem::BackToPosition() {
  if (auto* sprite = Piece::SpriteOf(owner())) sprite->color = Color::White();
  Tween::LocalMove(&owner(), resetPosition, 0.5f, Ease::Bounce);
  WaitSystem::Wait(this, 0.5f, [this] { OrderBack(); });
}

void BoatSystem::OrderBack() {
  if (auto* sprite = Piece::SpriteOf(owner())) sprite->sortingOrder = 4;
}

void BoatSystem::HideTrailRenderer() {
  if (auto* trail = Piece::TrailOf(owner())) trail->sortingOrder = 2;
}

void BoatSystem::SortingDuckOrder() {
  if (auto* sprite = Piece::SpriteOf(owner())) sprite->sortingOrder = 3;
}

void BoatSystem::Jump() {
  if (auto* anim = Piece::AnimatorOf(owner())) anim->SetTrigger("JumpTrue");
}

Routine BoatSystem::PlayGreat() {
  SceneObject* great = SceneObject::FindByName("Great(Clone)");
  if (!great) {
    Log::Warning("BoatSystem: Great(Clone) not found in scene.");
    co_return;
  }
  Great = great->Get<AudioSource>();
  if (!Great) co_return;
  SceneObject* bgm = SceneObject::FindByName("BGM");
  Backsound* music = bgm ? bgm->Get<Backsound>() : nullptr;
  if (!music || music->MusicActive) co_await Wait(1.5);
  if (!Great) co_return;
  Great->clip = AnimalSound;
  Great->PlayOneShot(AnimalSound);
}

}  // namespace Kinnoli
