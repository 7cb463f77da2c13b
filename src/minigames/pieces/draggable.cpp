#include "minigames/pieces/draggable.h"

#include <cmath>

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

}  // namespace Kinnoli::Piece
