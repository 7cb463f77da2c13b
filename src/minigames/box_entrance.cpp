/*
 * Lowers the box and its riders by `drop` at the start, then checks the controller's fired list
 * frame by frame and tweens them back up once, on the first new "BoxIn".
 */
#include "minigames/box_entrance.h"

#include "platform/animation.h"
#include "platform/tween.h"

namespace Kinnoli {

void BoxEntrance::OnBegin() {
  transform().localPosition.y -= drop;
  for (const Ref<SceneObject>& r : riders)
    if (r) r->transform.localPosition.y -= drop;
  if (auto* anim = owner().FindInChildren<AnimationController>()) seen_ = anim->fired().size();
}

void BoxEntrance::OnFrame() {
  if (rising_) return;
  auto* anim = owner().FindInChildren<AnimationController>();
  if (!anim) return;
  const auto& fired = anim->fired();
  for (size_t i = seen_; i < fired.size(); ++i)
    if (fired[i] == "BoxIn") rising_ = true;
  seen_ = fired.size();
  if (!rising_) return;
  // Adding back the `drop` that OnBegin took off gives the resting place: a box placed at 2 with a
  // drop of 8 waits at -6 and rises to 2.
  const float up = transform().localPosition.y + drop;
  Tween::LocalMoveAxis(&owner(), Axis::Y, up, seconds, Ease::Bounce);
  for (const Ref<SceneObject>& r : riders)
    if (r) Tween::LocalMoveAxis(r.Get(), Axis::Y, r->transform.localPosition.y + drop, seconds, Ease::Bounce);
}

}  // namespace Kinnoli
