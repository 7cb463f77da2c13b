/*
 * Moves, tints and layers a piece through one drag, with free functions that keep no state of
 * their own. Lift stores the press offsets in the caller's variables, and Follow needs those same
 * two values on later frames to hold the grip. A miss goes through WrongDrop, which reacts at once
 * and leaves BounceBack to run half a second later. A hit goes through SnapAndPop, with
 * SettleTarget and SetOrders for depth and layers. Missing sprites, trails, animators and effects
 * are skipped.
 */
#include "minigames/pieces/piece_steps.h"

#include "app/wait_system.h"
#include "minigames/pieces/draggable.h"
#include "platform/tween.h"

namespace Kinnoli::Piece {

void Lift(SceneObject& piece, float scale, float& startPosX, float& startPosY) {
  Vec3 p = PointerWorld();
  // Pressed at x 5 with the piece at 3, the offset is 2; a pointer at 8 then puts the piece at 6,
  // so it does not jump to the finger.
  startPosX = p.x - piece.transform.localPosition.x;
  startPosY = p.y - piece.transform.localPosition.y;
  Tween::Scale(&piece, {scale, scale, 0}, 0.2f, Ease::Smooth);
}

void Follow(SceneObject& piece, float startPosX, float startPosY) {
  Vec3 p = PointerWorld();
  Vec3& local = piece.transform.localPosition;
  local = {p.x - startPosX, p.y - startPosY, local.z};
}

void ScaleBack(SceneObject& piece) { Tween::Scale(&piece, {1, 1, 0}, 0.2f, Ease::Smooth); }

void BounceBack(SceneObject& piece, Vec3 resetPosition) {
  if (auto* sprite = SpriteOf(piece)) sprite->color = Color::White();
  Tween::LocalMove(&piece, resetPosition, 0.5f, Ease::Bounce);
}

void WrongDrop(Component& host, Vec3 resetPosition) {
  SceneObject& piece = host.owner();
  if (auto* anim = AnimatorOf(piece)) anim->SetTrigger("FalseShake");
  // resetPosition is copied into the callback, so a later change by the caller does not move this
  // return.
  WaitSystem::Wait(&host, 0.5f, [&piece, resetPosition] { BounceBack(piece, resetPosition); });
  if (auto* sprite = SpriteOf(piece)) sprite->color = kWrongTint;
  PlayNamedSound("Oo");
  ScaleBack(piece);
}

void SnapAndPop(SceneObject& piece, SceneObject& target, SceneObject* effect, float seconds) {
  // Read once: the piece flies to where the target stood at the drop, even if the target moves
  // meanwhile.
  const Vec3 at = target.transform.position();
  Tween::Move(&piece, at, seconds, Ease::Smooth);
  PlayNamedSound("Pop");
  if (effect)
    if (auto* ps = effect->Get<ParticleEffect>()) {
      ps->Play();
      effect->transform.SetPosition(at);
    }
}

void SettleTarget(SceneObject& target) { Tween::LocalMoveAxis(&target, Axis::Z, 0, 1, Ease::Smooth); }

void SetOrders(SceneObject& piece, int sprite, int trail) {
  if (auto* s = SpriteOf(piece)) s->sortingOrder = sprite;
  // The default of -1 leaves the trail's order as it was.
  if (trail >= 0)
    if (auto* t = TrailOf(piece)) t->sortingOrder = trail;
}

}  // namespace Kinnoli::Piece
