#include "minigames/pieces/jigsaw_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_jigsaw.h"
#include "minigames/pieces/draggable.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {
namespace {

AudioSource* SourceOf(const char* name) {
  SceneObject* o = SceneObject::FindByName(name);
  return o ? o->Get<AudioSource>() : nullptr;
}

}  // namespace

// Everything is looked up once: the slot must stand in the scene under its exact name from the start.
void JigsawSystem::OnBegin() {
  cam = MainCamera();
  resetPosition = transform().localPosition;
  sprite = Piece::SpriteOf(owner());
  anim = Piece::AnimatorOf(owner());
  trail = Piece::TrailOf(owner());
  box = Piece::ColliderOf(owner());
  correctFormObj = SceneObject::FindByName("s" + owner().name);
  stars = SceneObject::FindByName("Stars");
  popAudio = SourceOf("Pop");
  ooAudio = SourceOf("Oo");
}

void JigsawSystem::OnPress() {
  if (!Input::PointerPressed(0)) return;
  Vec3 p = Piece::PointerWorld();
  startPosX = p.x - transform().localPosition.x;
  startPosY = p.y - transform().localPosition.y;
  moving = true;
  Tween::Scale(&owner(), {kLiftScale, kLiftScale, 0}, 0.2f, Ease::Smooth);
  SetOrders(kLiftedOrder, kLiftedTrailOrder);
}

// After every other object has moved, so the piece trails the finger by half the gap each frame.
void JigsawSystem::OnLateFrame() {
  if (!moving || finish) return;
  Vec3 p = Piece::PointerWorld();
  Vec3& local = transform().localPosition;
  Vec3 goal{p.x - startPosX, p.y - startPosY, local.z};
  local = Vec3::Lerp(local, goal, kFollow);
}

void JigsawSystem::OnRelease() {
  moving = false;
  if (IsCorrectDrop())
    CorrectDrop();
  else
    WrongDrop();
}

// Where the piece is, not where the finger is: a fast flick still lands short.
bool JigsawSystem::IsCorrectDrop() const {
  return correctFormObj && Piece::WithinTolerance(transform(), correctFormObj->transform, kTolerance);
}

void JigsawSystem::CorrectDrop() {
  Vec3 target = correctFormObj->transform.position();
  Tween::Move(&owner(), target, 0.5f, Ease::Bounce);
  finish = true;
  if (popAudio) popAudio->Play();
  if (stars)
    if (auto* ps = stars->Get<ParticleEffect>()) {
      stars->transform.SetPosition(target);
      ps->Play();
    }
  if (WinJigsaw* win = WinJigsaw::Instance())
    win->AddPoints();
  else
    Log::Warning("[JigsawSystem] WinJigsaw belum siap.");
  Tween::LocalMoveAxis(correctFormObj.Get(), Axis::Z, 0, 1, Ease::Smooth);
  SetOrders(kPlacedOrder, kPlacedTrailOrder);
  if (box) box->enabled = false;
  Tween::Scale(&owner(), {1, 1, 1}, 0.2f, Ease::Smooth);
}

void JigsawSystem::WrongDrop() {
  if (anim) anim->SetTrigger("FalseShake");
  WaitSystem::Wait(this, 0.5f, [this] { BackToPosition(); });
  if (sprite) sprite->color = Piece::kWrongTint;
  if (ooAudio) ooAudio->Play();
  Tween::Scale(&owner(), {1, 1, 1}, 0.2f, Ease::Smooth);
  SetOrders(kDroppedOrder, kDroppedTrailOrder);
}

void JigsawSystem::SetOrders(int spriteOrder, int trailOrder) {
  if (sprite) sprite->sortingOrder = spriteOrder;
  if (trail) trail->sortingOrder = trailOrder;
}

void JigsawSystem::BackToPosition() {
  Tween::LocalMove(&owner(), resetPosition, 0.5f, Ease::Bounce);
  if (sprite) sprite->color = Color::White();
}

void JigsawSystem::PlayAnimalNameAndSound() { StartRoutine(AnimalNameAndSound()); }

void JigsawSystem::PlayAnimalName() {
  SceneObject* voice = SceneObject::FindByName("TransportName");
  if (!voice) voice = SceneObject::FindByName("AnimalName(Clone)");
  if (!voice) return;
  if (auto* changer = voice->Get<LocalizedAudioChanger>()) changer->PlayThisClip(animalNameClipNumber);
}

Routine JigsawSystem::AnimalNameAndSound() {
  soundName = Get<AudioSource>();
  PlayAnimalName();
  co_await Wait(1);
  if (soundName && animalSound) soundName->PlayOneShot(animalSound);
}

}  // namespace Kinnoli
