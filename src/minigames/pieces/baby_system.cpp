#include "minigames/pieces/baby_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_baby.h"
#include "minigames/pieces/draggable.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {

void BabySystem::OnBegin() {
  cam = MainCamera();
  resetPosition = transform().localPosition;
}

void BabySystem::OnPress() {
  if (!Input::PointerPressed(0)) return;
  Vec3 p = Piece::PointerWorld();
  startPosX = p.x - transform().localPosition.x;
  startPosY = p.y - transform().localPosition.y;
  moving = true;
  Tween::Scale(&owner(), {kLiftScale, kLiftScale, 0}, 0.2f, Ease::Smooth);
  SetOrders(10, 9);
}

void BabySystem::OnFrame() {
  if (!moving || finish) return;
  Vec3 p = Piece::PointerWorld();
  Vec3& local = transform().localPosition;
  local = {p.x - startPosX, p.y - startPosY, local.z};
}

void BabySystem::OnRelease() {
  moving = false;
  if (!correctForm || !CorrectBaby) {
    Log::Error("BabySystem: '" + owner().name + "' has no mother or resting place; the drop is ignored.");
    return;
  }
  if (Piece::WithinTolerance(transform(), correctForm->transform, kTolerance))
    CorrectDrop();
  else
    WrongDrop();
}

void BabySystem::CorrectDrop() {
  Tween::Move(&owner(), CorrectBaby->transform.position(), 0.5f, Ease::Smooth);
  finish = true;
  Jump();
  JumpTrue();
  Piece::PlayNamedSound("Pop");
  if (SceneObject* stars = SceneObject::FindByName("Stars"))
    if (auto* ps = stars->Get<ParticleEffect>()) {
      ps->Play();
      stars->transform.SetPosition(correctForm->transform.position());
    }
  StartRoutine(PlayGreat());
  SceneObject* handler = SceneObject::FindByName("WinBaby");
  if (auto* win = handler ? handler->Get<WinBaby>() : nullptr)
    win->AddPoints();
  else
    Log::Error("BabySystem: the handler 'WinBaby' is missing; this match is not counted.");
  Tween::LocalMoveAxis(correctForm.Get(), Axis::Z, 0, 1, Ease::Smooth);
  Tween::Scale(&owner(), {1, 1, 0}, 0.2f, Ease::Smooth);
  SetOrders(5, 4);
  if (auto* col = Piece::ColliderOf(owner())) col->enabled = false;
}

void BabySystem::WrongDrop() {
  if (auto* anim = Piece::AnimatorOf(owner())) anim->SetTrigger("FalseShake");
  WaitSystem::Wait(this, 0.5f, [this] { Jump(); });
  WaitSystem::Wait(this, 1, [this] { BackToPosition(); });
  Piece::PlayNamedSound("Oo");
  Tween::Scale(&owner(), {1, 1, 0}, 0.2f, Ease::Smooth);
  if (auto* sprite = Piece::SpriteOf(owner())) {
    sprite->sortingOrder = 7;
    sprite->color = Piece::kWrongTint;
  }
  if (auto* trail = Piece::TrailOf(owner())) trail->sortingOrder = 6;
}

void BabySystem::SetOrders(int sprite, int trail) {
  if (auto* s = Piece::SpriteOf(owner())) s->sortingOrder = sprite;
  if (auto* t = Piece::TrailOf(owner())) t->sortingOrder = trail;
}

void BabySystem::Jump() {
  if (auto* anim = Piece::AnimatorOf(owner())) anim->SetTrigger("JumpDown");
  if (auto* sprite = Piece::SpriteOf(owner())) sprite->color = Color::White();
}

void BabySystem::JumpTrue() {
  if (auto* anim = Piece::AnimatorOf(owner())) anim->SetTrigger("Jump");
  if (correctForm)
    if (auto* mother = correctForm->FindInChildren<AnimationController>(true)) mother->SetTrigger("Jump");
}

void BabySystem::BackToPosition() { Tween::LocalMove(&owner(), resetPosition, 0.5f, Ease::Smooth); }

void BabySystem::PlayAnimalName() {
  SceneObject* o = SceneObject::FindByName("AnimalName(Clone)");
  if (auto* voice = o ? o->Get<LocalizedAudioChanger>() : nullptr)
    voice->PlayThisClip(AnimalNameClipNumber);
  else
    Log::Error("BabySystem: 'AnimalName(Clone)' with its voice not found; the name is not spoken.");
}

Routine BabySystem::PlayGreat() {
  SceneObject* great = SceneObject::FindByName("Great(Clone)");
  if (!great) {
    Log::Warning("BabySystem: Great(Clone) not found in scene.");
    co_return;
  }
  Great = great->Get<AudioSource>();
  if (!Great) co_return;
  PlayAnimalName();
  co_await Wait(1.5);
  if (!Great) co_return;
  Great->clip = AnimalSound;
  Great->PlayOneShot(AnimalSound);
}

}  // namespace Kinnoli
