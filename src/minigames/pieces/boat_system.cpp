#include "minigames/pieces/boat_system.h"

#include "app/backsound.h"
#include "app/wait_system.h"
#include "minigames/handlers/win_boat.h"
#include "minigames/pieces/draggable.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace Kinnoli {

void BoatSystem::Start() {
  resetPosition = transform().localPosition;
  if (GameObject* boat = GameObject::Find("Boat Group"))
    Tween::LocalMoveAxis(boat, Axis::X, 1, 3, Ease::Smooth);
  else
    Debug::LogWarning("BoatSystem: 'Boat Group' not found in scene.");
  WinPrefab = GameObject::FindWithTag("WinPrefab");
  if (!WinPrefab) Debug::LogWarning("BoatSystem: WinPrefab with tag not found in scene.");
  Splash = GameObject::Find("Splash");
  if (!Splash) Debug::LogWarning("BoatSystem: Splash object not found in scene.");
  if (!correctForm) Debug::LogError("BoatSystem: correctForm is not assigned in Inspector!");
  if (!PoofExplosionStars) Debug::LogWarning("BoatSystem: PoofExplosionStars is not assigned in Inspector.");
  StartRoutine(BoatHonk(1));
}

Routine BoatSystem::BoatHonk(float seconds) {
  co_await Wait(seconds);
  if (GameObject* boat = GameObject::Find("Boat"))
    if (auto* src = boat->GetComponent<AudioSource>()) src->Play();
  co_await Wait(2);
  if (auto* sprite = Piece::SpriteOf(gameObject())) sprite->sortingOrder = 2;
  if (PoofExplosionStars)
    if (auto* ps = PoofExplosionStars->GetComponent<ParticleSystem>()) ps->Play();
  co_await Wait(1);
  if (auto* trail = Piece::TrailOf(gameObject())) trail->sortingOrder = 5;
}

void BoatSystem::OnMouseDown() {
  if (!Input::GetMouseButtonDown(0)) return;
  Vec3 p = Piece::PointerWorld();
  startPosX = p.x - transform().localPosition.x;
  startPosY = p.y - transform().localPosition.y;
  moving = true;
  Tween::Scale(&gameObject(), {kLiftScale, kLiftScale, 0}, 0.2f, Ease::Smooth);
  if (auto* sprite = Piece::SpriteOf(gameObject())) sprite->sortingOrder = 6;
}

void BoatSystem::Update() {
  if (!moving || finish) return;
  Vec3 p = Piece::PointerWorld();
  Vec3& local = transform().localPosition;
  local = {p.x - startPosX, p.y - startPosY, local.z};
}

void BoatSystem::OnMouseUp() {
  moving = false;
  if (!correctForm) {
    Debug::LogError("BoatSystem: Cannot complete action, correctForm is null.");
    return;
  }
  if (Piece::WithinTolerance(transform(), correctForm->transform, kTolerance)) {
    Vec3 target = correctForm->transform.position();
    Tween::Move(&gameObject(), target, 1, Ease::Smooth);
    finish = true;
    Piece::PlayNamedSound("Pop");
    if (Splash)
      if (auto* ps = Splash->GetComponent<ParticleSystem>()) {
        Splash->transform.SetPosition(target);
        ps->Play();
      }
    StartRoutine(PlayGreat());
    Jump();
    if (WinPrefab)
      if (auto* win = WinPrefab->GetComponent<WinBoat>()) win->AddPoints();
    Tween::LocalMoveAxis(correctForm.Get(), Axis::Z, 0, 1, Ease::Smooth);
    Tween::Scale(&gameObject(), {1, 1, 0}, 0.2f, Ease::Smooth);
    if (auto* col = Piece::ColliderOf(gameObject())) col->enabled = false;
    WaitSystem::Wait(this, 0.3f, [this] { HideTrailRenderer(); });
    WaitSystem::Wait(this, 0.7f, [this] { SortingDuckOrder(); });
    return;
  }
  if (auto* anim = Piece::AnimatorOf(gameObject())) anim->SetTrigger("FalseShake");
  WaitSystem::Wait(this, 0.5f, [this] { BackToPosition(); });
  if (auto* sprite = Piece::SpriteOf(gameObject())) sprite->color = Piece::kWrongTint;
  Piece::PlayNamedSound("Oo");
  Tween::Scale(&gameObject(), {1, 1, 0}, 0.2f, Ease::Smooth);
}

void BoatSystem::BackToPosition() {
  if (auto* sprite = Piece::SpriteOf(gameObject())) sprite->color = Color::White();
  Tween::LocalMove(&gameObject(), resetPosition, 0.5f, Ease::Bounce);
  WaitSystem::Wait(this, 0.5f, [this] { OrderBack(); });
}

void BoatSystem::OrderBack() {
  if (auto* sprite = Piece::SpriteOf(gameObject())) sprite->sortingOrder = 4;
}

void BoatSystem::HideTrailRenderer() {
  if (auto* trail = Piece::TrailOf(gameObject())) trail->sortingOrder = 2;
}

void BoatSystem::SortingDuckOrder() {
  if (auto* sprite = Piece::SpriteOf(gameObject())) sprite->sortingOrder = 3;
}

void BoatSystem::Jump() {
  if (auto* anim = Piece::AnimatorOf(gameObject())) anim->SetTrigger("JumpTrue");
}

Routine BoatSystem::PlayGreat() {
  GameObject* great = GameObject::Find("Great(Clone)");
  if (!great) {
    Debug::LogWarning("BoatSystem: Great(Clone) not found in scene.");
    co_return;
  }
  Great = great->GetComponent<AudioSource>();
  if (!Great) co_return;
  GameObject* bgm = GameObject::Find("BGM");
  Backsound* music = bgm ? bgm->GetComponent<Backsound>() : nullptr;
  if (!music || music->MusicActive) co_await Wait(1.5);
  if (!Great) co_return;
  Great->clip = AnimalSound;
  Great->PlayOneShot(AnimalSound);
}

}  // namespace Kinnoli
