#include "minigames/pieces/draggable.h"

#include <cmath>

#include "platform/engine.h"

namespace Kinnoli::Piece {

Vec3 PointerWorld() {
  Vec3 screen = Input::mousePosition();
  if (Camera* cam = Camera::main()) return cam->ScreenToWorldPoint(screen);
  float s = 5, h = static_cast<float>(Screen::height()), w = static_cast<float>(Screen::width());
  return {(screen.x - w / 2) / h * 2 * s, (screen.y - h / 2) / h * 2 * s, 0};
}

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
