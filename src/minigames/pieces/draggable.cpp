#include "minigames/pieces/draggable.h"

#include <cmath>

#include "app/wait_system.h"
#include "platform/engine.h"

namespace Kinnoli::Piece {

Vec3 PointerWorld() { return Camera::ScreenToWorld(Input::pointerPosition()); }

Sprite* SpriteOf(SceneObject& piece) { return piece.FindInChildren<Sprite>(true); }
AnimationController* AnimatorOf(SceneObject& piece) { return piece.FindInChildren<AnimationController>(true); }
BoxCollider* ColliderOf(SceneObject& piece) { return piece.FindInChildren<BoxCollider>(true); }
Trail* TrailOf(SceneObject& piece) { return piece.Get<Trail>(); }

void PlayNamedSound(const char* name) {
  if (SceneObject* o = SceneObject::FindByName(name))
    if (auto* src = o->Get<AudioSource>()) src->Play();
}

bool WithinTolerance(const Transform& piece, const Transform& target, float tolerance) {
  return std::fabs(piece.localPosition.x - target.localPosition.x) <= tolerance &&
         std::fabs(piece.localPosition.y - target.localPosition.y) <= tolerance;
}

void BurstAt(SceneObject* effect, Vec3 world) {
  if (!effect) return;
  if (auto* ps = effect->Get<ParticleEffect>()) {
    effect->transform.SetPosition(world);
    ps->Play();
  }
}

}  // namespace Kinnoli::Piece

namespace Kinnoli {

bool DraggablePiece::Lift(float scale) {
  if (!Input::PointerPressed(0)) return false;
  Vec3 p = Piece::PointerWorld();
  startPosX = p.x - transform().localPosition.x;
  startPosY = p.y - transform().localPosition.y;
  moving = true;
  Tween::Scale(&owner(), {scale, scale, 0}, 0.2f, Ease::Smooth);
  return true;
}

void DraggablePiece::Follow() {
  if (!moving || finish) return;
  Vec3 p = Piece::PointerWorld();
  Vec3& local = transform().localPosition;
  local = {p.x - startPosX, p.y - startPosY, local.z};
}

bool DraggablePiece::OnTarget(float tolerance) const {
  return correctForm && Piece::WithinTolerance(transform(), correctForm->transform, tolerance);
}

void DraggablePiece::GlideOntoTarget(float seconds, Ease ease) {
  Tween::Move(&owner(), correctForm->transform.position(), seconds, ease);
  finish = true;
}

void DraggablePiece::SettleTarget() { Tween::LocalMoveAxis(correctForm.Get(), Axis::Z, 0, 1, Ease::Smooth); }

void DraggablePiece::ScaleBack(float z) { Tween::Scale(&owner(), {1, 1, z}, 0.2f, Ease::Smooth); }

void DraggablePiece::DisableCollider() {
  if (auto* col = Piece::ColliderOf(owner())) col->enabled = false;
}

void DraggablePiece::WrongDrop(SceneObject* oo) {
  Trigger("FalseShake");
  WaitSystem::Wait(this, Piece::kReturnDelay, [this] { BackToPosition(); });
  SetSpriteColor(Piece::kWrongTint);
  if (oo)
    if (auto* src = oo->Get<AudioSource>()) src->Play();
  ScaleBack();
}

void DraggablePiece::WrongDrop() { WrongDrop(SceneObject::FindByName("Oo")); }

void DraggablePiece::BounceHome() { Tween::LocalMove(&owner(), resetPosition, 0.5f, Ease::Bounce); }

void DraggablePiece::BackToPosition() {
  SetSpriteColor(Color::White());
  BounceHome();
}

void DraggablePiece::SetSpriteColor(Color colour) const {
  if (auto* s = sprite()) s->color = colour;
}

void DraggablePiece::SetSpriteOrder(int order) const {
  if (auto* s = sprite()) s->sortingOrder = order;
}

void DraggablePiece::SetTrailOrder(int order) const {
  if (auto* trail = Piece::TrailOf(owner())) trail->sortingOrder = order;
}

void DraggablePiece::Trigger(const char* name) const {
  if (auto* anim = Piece::AnimatorOf(owner())) anim->SetTrigger(name);
}

}  // namespace Kinnoli
