#include "minigames/pieces/draggable.h"

#include <cmath>

#include "platform/engine.h"

namespace Kinnoli::Piece {

Vec3 PointerWorld() { return Camera::ScreenToWorld(Input::mousePosition()); }

SpriteRenderer* SpriteOf(GameObject& piece) { return piece.GetComponentInChildren<SpriteRenderer>(true); }
Animator* AnimatorOf(GameObject& piece) { return piece.GetComponentInChildren<Animator>(true); }
BoxCollider2D* ColliderOf(GameObject& piece) { return piece.GetComponentInChildren<BoxCollider2D>(true); }
TrailRenderer* TrailOf(GameObject& piece) { return piece.GetComponent<TrailRenderer>(); }

void PlayNamedSound(const char* name) {
  if (GameObject* o = GameObject::Find(name))
    if (auto* src = o->GetComponent<AudioSource>()) src->Play();
}

bool WithinTolerance(const Transform& piece, const Transform& target, float tolerance) {
  return std::fabs(piece.localPosition.x - target.localPosition.x) <= tolerance &&
         std::fabs(piece.localPosition.y - target.localPosition.y) <= tolerance;
}

}  // namespace Kinnoli::Piece
