#include "minigames/pieces/jigsaw_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_jigsaw.h"
#include "platform/log.h"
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
  resetPosition = transform().localPosition;
  pieceSprite = Piece::SpriteOf(owner());
  anim = Piece::AnimatorOf(owner());
  trail = Piece::TrailOf(owner());
  box = Piece::ColliderOf(owner());
  correctForm = SceneObject::FindByName("s" + owner().name);
  stars = SceneObject::FindByName("Stars");
  popAudio = SourceOf("Pop");
  ooAudio = SourceOf("Oo");
}

void JigsawSystem::OnPress() {
  if (!Lift(kLiftScale)) return;
  SetOrders(kLiftedOrder, kLiftedTrailOrder);
}

// After every other object has moved: the piece closes half the gap to the finger each frame.
void JigsawSystem::OnLateFrame() {
  if (!moving || finish) return;
  Vec3 p = Piece::PointerWorld();
  Vec3& local = transform().localPosition;
  local = Vec3::Lerp(local, {p.x - startPosX, p.y - startPosY, local.z}, kFollow);
}

// The test is where the piece is, not where the finger is: a fast flick still lands short.
void JigsawSystem::OnRelease() {
  moving = false;
  if (OnTarget(kTolerance))
    CorrectDrop();
  else
    WrongDrop();
}

void JigsawSystem::CorrectDrop() {
  GlideOntoTarget(0.5f, Ease::Bounce);
  if (popAudio) popAudio->Play();
  Piece::BurstAt(stars.Get(), correctForm->transform.position());
  if (WinJigsaw* win = WinJigsaw::Instance())
    win->AddPoints();
  else
    Log::Warning("[JigsawSystem] WinJigsaw belum siap.");
  SettleTarget();
  SetOrders(kPlacedOrder, kPlacedTrailOrder);
  if (box) box->enabled = false;
  ScaleBack(1);
}

// The shared wrong drop, through the parts cached at scene start, back to a scale of (1, 1, 1).
void JigsawSystem::WrongDrop() {
  if (anim) anim->SetTrigger("FalseShake");
  WaitSystem::Wait(this, Piece::kReturnDelay, [this] { BackToPosition(); });
  if (pieceSprite) pieceSprite->color = Piece::kWrongTint;
  if (ooAudio) ooAudio->Play();
  ScaleBack(1);
  SetOrders(kDroppedOrder, kDroppedTrailOrder);
}

void JigsawSystem::SetOrders(int spriteOrder, int trailOrder) {
  if (pieceSprite) pieceSprite->sortingOrder = spriteOrder;
  if (trail) trail->sortingOrder = trailOrder;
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
