#include "minigames/pieces/feeding_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_feeding.h"
#include "minigames/pieces/draggable.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace Kinnoli {

void FeedingSystem::OnBegin() {
  resetPosition = transform().localPosition;
  ShadowOfFood = "s" + owner().name;
  WinPrefab = SceneObject::FindByTag("WinPrefab");
  if (!WinPrefab) Log::Warning(owner().name + ": Tidak menemukan object dengan tag 'WinPrefab'.");
  Stars = SceneObject::FindByName("Stars");
  if (!Stars) Log::Warning(owner().name + ": Tidak menemukan object bernama 'Stars'.");
}

void FeedingSystem::OnPress() {
  if (!Input::PointerPressed(0)) return;
  Vec3 p = Piece::PointerWorld();
  startPosX = p.x - transform().localPosition.x;
  startPosY = p.y - transform().localPosition.y;
  moving = true;
  Tween::Scale(&owner(), {kLiftScale, kLiftScale, 0}, 0.2f, Ease::Smooth);
  if (auto* sprite = Piece::SpriteOf(owner())) sprite->sortingOrder = kLiftedOrder;
}

void FeedingSystem::OnFrame() {
  if (!moving || finish) return;
  Vec3 p = Piece::PointerWorld();
  Vec3& local = transform().localPosition;
  local = {p.x - startPosX, p.y - startPosY, local.z};
}

void FeedingSystem::OnRelease() {
  moving = false;
  if (!correctForm || !Plate) {
    Log::Error(owner().name + ": correctForm atau Plate belum di-assign!");
    return;
  }
  if (IsCorrectDrop())
    CorrectDrop();
  else
    WrongDrop();
}

// The plate is a second drop area: a toddler who feeds the plate has fed the animal.
bool FeedingSystem::IsCorrectDrop() const {
  return Piece::WithinTolerance(transform(), correctForm->transform, kTolerance) ||
         Piece::WithinTolerance(transform(), Plate->transform, kTolerance);
}

void FeedingSystem::CorrectDrop() {
  Vec3 target = correctForm->transform.position();
  Tween::Move(&owner(), target, 0.5f, Ease::Bounce);
  finish = true;
  Piece::PlayNamedSound("Pop");
  if (Stars)
    if (auto* ps = Stars->Get<ParticleEffect>()) {
      Stars->transform.SetPosition(target);
      ps->Play();
    }
  StartRoutine(PlayGreat());
  if (WinPrefab)
    if (auto* win = WinPrefab->Get<WinFeeding>()) win->AddPoints();
  Tween::LocalMoveAxis(correctForm.Get(), Axis::Z, 0, 1, Ease::Smooth);
  Tween::Scale(&owner(), {1, 1, 0}, 0.2f, Ease::Smooth);
  SetRestingOrders();
  if (auto* col = Piece::ColliderOf(owner())) col->enabled = false;
}

void FeedingSystem::WrongDrop() {
  if (auto* anim = Piece::AnimatorOf(owner())) anim->SetTrigger("FalseShake");
  WaitSystem::Wait(this, 0.5f, [this] { BackToPosition(); });
  if (auto* sprite = Piece::SpriteOf(owner())) sprite->color = Piece::kWrongTint;
  Piece::PlayNamedSound("Oo");
  Tween::Scale(&owner(), {1, 1, 0}, 0.2f, Ease::Smooth);
  SetRestingOrders();
}

void FeedingSystem::SetRestingOrders() {
  if (auto* sprite = Piece::SpriteOf(owner())) sprite->sortingOrder = kRestingOrder;
  if (auto* trail = Piece::TrailOf(owner())) trail->sortingOrder = kRestingTrailOrder;
}

void FeedingSystem::BackToPosition() {
  if (auto* sprite = Piece::SpriteOf(owner())) sprite->color = Color::White();
  Tween::LocalMove(&owner(), resetPosition, 0.5f, Ease::Bounce);
}

Routine FeedingSystem::PlayGreat() {
  co_await Wait(1);
  ThinkBubbleHide();
}

void FeedingSystem::ThinkBubbleHide() {
  for (const std::string& name : {std::string("ThinkBubble"), ShadowOfFood})
    if (SceneObject* o = SceneObject::FindByName(name))
      if (auto* sprite = o->Get<Sprite>()) sprite->enabled = false;
  if (SceneObject* poof = SceneObject::FindByName("PoofExplosionStars"))
    if (auto* ps = poof->Get<ParticleEffect>()) ps->Play();
  Piece::PlayNamedSound("Pop");
  if (auto* trail = Piece::TrailOf(owner())) trail->enabled = false;
  WaitSystem::Wait(this, 0.5f, [this] { MoveToPlate(); });
}

void FeedingSystem::MoveToPlate() {
  if (Plate) Tween::Move(&owner(), Plate->transform.position(), 0.5f, Ease::Smooth);
  finish = true;
}

void FeedingSystem::PlayAnimalNameAndSound() { StartRoutine(AnimalNameAndSound()); }

Routine FeedingSystem::AnimalNameAndSound() {
  SoundName = Get<AudioSource>();
  if (!SoundName || !AnimalSound) co_return;
  SoundName->clip = AnimalSound;
  SoundName->PlayOneShot(AnimalSound);
  co_await Wait(AnimalSound->length);
}

}  // namespace Kinnoli
