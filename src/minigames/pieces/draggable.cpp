// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/pieces/draggable.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "app/wait_system.h"
#include "platform/core/context.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli::Piece {

// Supplies the lookups, sounds, bursts and drag steps that pieces are built from. A press stores
// an offset in Lift, Follow applies it while the piece is held, and a release hands over to the
// game's OnDropped. A landing is LandStart, the game's count, then LandFinish; these use
// `correctForm` unchecked, so the game must have tested it first. A miss goes through WrongDrop,
// which schedules the virtual BackToPosition.
Vec3 PointerWorld() { return Camera::ScreenToWorld(Input::pointerPosition()); }

Sprite* SpriteOf(SceneObject& piece) { return piece.FindInChildren<Sprite>(true); }
AnimationController* AnimatorOf(SceneObject& piece) { return piece.FindInChildren<AnimationController>(true); }
BoxCollider* ColliderOf(SceneObject& piece) { return piece.FindInChildren<BoxCollider>(true); }
Trail* TrailOf(SceneObject& piece) { return piece.Get<Trail>(); }

namespace {
// The objects found by name in the scene of `scene` (its load number).
struct NamedInScene {
  int scene = -1;
  std::map<std::string, Ref<SceneObject>, std::less<>> found;
};
}  // namespace

SceneObject* InScene(const char* name) {
  NamedInScene& named = RunContext::Current().Get<NamedInScene>();
  const int scene = RunContext::Current().RunningEngine().sceneSerial();
  // A new scene serial empties the cache, so objects found in the last scene are not offered in
  // this one.
  if (named.scene != scene) {
    named.scene = scene;
    named.found.clear();
  }
  // The map's `std::less<>` allows a search by string_view, so a hit builds no temporary string.
  auto it = named.found.find(std::string_view(name));
  if (it != named.found.end())
    if (SceneObject* o = it->second.Get(); o && o->activeInTree() && o->name == name) return o;
  SceneObject* o = SceneObject::FindByName(name);
  // Only a successful search is stored; an object that appears later in the scene is still found
  // by a later call.
  if (o) named.found[name] = Ref<SceneObject>(o);
  return o;
}

void PlayNamedSound(const char* name) {
  if (SceneObject* o = InScene(name))
    if (auto* src = o->Get<AudioSource>()) src->Play();
}

void PlayClipOn(AudioSource* source, const ClipRef& clip) {
  if (!source) return;
  // The source keeps this clip afterwards; its former one is not put back.
  source->clip = clip;
  source->PlayOneShot(clip);
}

SceneObject* FindPraiseVoice(const char* piece) {
  SceneObject* great = InScene("Great(Clone)");
  if (!great) Log::Warning(std::string(piece) + ": Great(Clone) not found in scene.");
  return great;
}

Routine SayGreat(double pause) {
  if (SceneObject* great = InScene("Great(Clone)"))
    if (auto* voice = great->Get<LocalizedAudioChanger>()) voice->PlaySoundGreat();
  // The pause runs even when no voice was found, so a routine awaiting this keeps the same timing.
  co_await Wait(pause);
}

bool WithinTolerance(const Transform& piece, const Transform& target, float tolerance) {
  // The area is a square, not a circle: with tolerance 2, an offset of (2, 2) passes although the
  // distance is about 2.83. Local positions are compared, so piece and target should share a
  // parent.
  return std::fabs(piece.localPosition.x - target.localPosition.x) <= tolerance &&
         std::fabs(piece.localPosition.y - target.localPosition.y) <= tolerance;
}

void ReportUncounted(const char* piece, const char* handler, const char* what) {
  Log::Warning(std::string(piece) + ": the handler '" + handler + "' is missing; this " + what + " is not counted.");
}

void PlayParticles(SceneObject* effect) {
  if (effect)
    if (auto* ps = effect->Get<ParticleEffect>()) ps->Play();
}

void BurstAt(SceneObject* effect, Vec3 world) {
  if (!effect) return;
  if (auto* ps = effect->Get<ParticleEffect>()) {
    // Moved before Play, so that the particles start at the new place; an effect without particles
    // is not moved at all.
    effect->transform.SetPosition(world);
    ps->Play();
  }
}

}  // namespace Kinnoli::Piece

namespace Kinnoli {

void DraggablePiece::OnPointerPress(const PointerPress& press) {
  Lift(liftScale_, press.world);
  OnLifted();
}

void DraggablePiece::OnRelease() {
  // Cleared before OnDropped, so that Follow does not overwrite the position while the drop's
  // tweens move the piece.
  moving = false;
  OnDropped();
}

void DraggablePiece::Lift(float scale, Vec3 world) {
  // Despite the name, this holds the offset from piece to pointer. A press at x 5 on a piece at x
  // 3 stores 2; with the pointer at 7, Follow puts the piece at 5, so it never jumps to the
  // finger.
  startPosX = world.x - transform().localPosition.x;
  startPosY = world.y - transform().localPosition.y;
  moving = true;
  Tween::Scale(&owner(), {scale, scale, 0}, 0.2f, Ease::Smooth);
}

void DraggablePiece::Follow() {
  if (!moving || finish) return;
  Vec3 p = Piece::PointerWorld();
  Vec3& local = transform().localPosition;
  local = {p.x - startPosX, p.y - startPosY, local.z};
}

bool DraggablePiece::OnTarget(float tolerance) const {
  // A missing target gives false, the same answer as a miss; a game that must tell them apart
  // checks `correctForm` itself.
  return correctForm && Piece::WithinTolerance(transform(), correctForm->transform, tolerance);
}

void DraggablePiece::GlideOntoTarget(float seconds, Ease ease) {
  Tween::Move(&owner(), correctForm->transform.position(), seconds, ease);
  // Set as the glide starts, not when it ends, so Follow is shut out for the whole move.
  finish = true;
}

void DraggablePiece::PopOnTarget(SceneObject* burst) {
  Piece::PlayNamedSound("Pop");
  Piece::BurstAt(burst, correctForm->transform.position());
}

void DraggablePiece::MoveToCorrectForm() {
  // This may run from a timer, after the drop was tested, so the target is checked again here.
  if (correctForm) GlideOntoTarget(1, Ease::Smooth);
}

void DraggablePiece::LandStart() {
  GlideOntoTarget(1, Ease::Smooth);
  PopOnTarget(PoofExplosionStars.Get());
}

void DraggablePiece::LandFinish(const char* jump, float orderAfter, float z) {
  Trigger(jump);
  SettleTarget();
  ScaleBack(z);
  // The call is virtual and made when the timer fires, so a game's override reads its handler's
  // values of that moment, after the count.
  WaitSystem::Wait(this, orderAfter, [this] { OrderBack(); });
  DisableCollider();
  WaitSystem::Wait(this, 0, [this] { HideTrailRenderer(); });
}

void DraggablePiece::HideTrailRenderer() { SetTrailOrder(0); }

void DraggablePiece::SettleTarget() { Tween::LocalMoveAxis(correctForm.Get(), Axis::Z, 0, 1, Ease::Smooth); }

void DraggablePiece::ScaleBack(float z) { Tween::Scale(&owner(), {1, 1, z}, 0.2f, Ease::Smooth); }

void DraggablePiece::DisableCollider() {
  if (auto* col = Piece::ColliderOf(owner())) col->enabled = false;
}

void DraggablePiece::WrongDrop(SceneObject* oo, float z) {
  Trigger("FalseShake");
  // The tint stays until BackToPosition whitens the sprite. An override that does not call the
  // base must restore the colour itself.
  WaitSystem::Wait(this, Piece::kReturnDelay, [this] { BackToPosition(); });
  SetSpriteColor(Piece::kWrongTint);
  if (oo)
    if (auto* src = oo->Get<AudioSource>()) src->Play();
  ScaleBack(z);
}

void DraggablePiece::WrongDrop(float z) { WrongDrop(Piece::InScene("Oo"), z); }

// This class does not fill `resetPosition`; a game's OnBegin has to record it before the first
// miss, or the piece goes to the default position.
void DraggablePiece::BounceHome() { Tween::LocalMove(&owner(), resetPosition, 0.5f, Ease::Bounce); }

void DraggablePiece::BackToPosition() {
  SetSpriteColor(Color::White());
  BounceHome();
}

Routine DraggablePiece::RaiseTrailAfter(double seconds, int order) {
  co_await Wait(seconds);
  SetTrailOrder(order);
}

void DraggablePiece::SetSpriteColor(Color colour) const {
  if (auto* s = sprite()) s->color = colour;
}

void DraggablePiece::SetSpriteOrder(int order) const {
  if (auto* s = sprite()) s->sortingOrder = order;
}

void DraggablePiece::SetOrders(int spriteOrder, int trailOrder) const {
  SetSpriteOrder(spriteOrder);
  SetTrailOrder(trailOrder);
}

// A piece without a trail is left as it is; the sprite and animator helpers skip a missing part in
// the same way, so the common steps also work for pieces that lack one.
void DraggablePiece::SetTrailOrder(int order) const {
  if (auto* trail = Piece::TrailOf(owner())) trail->sortingOrder = order;
}

void DraggablePiece::Trigger(const char* name) const {
  if (auto* anim = Piece::AnimatorOf(owner())) anim->SetTrigger(name);
}

}  // namespace Kinnoli
