/*
 * Remembers the selected object, runs button clicks and tests whether a point lies on a button.
 */
#include "platform/ui.h"

#include <cmath>

namespace Kinnoli {
namespace {
Ref<GameObject> g_selected;
}  // namespace

GameObject* EventSystem::currentSelectedGameObject() { return g_selected.Get(); }
void EventSystem::SetSelectedGameObject(GameObject* object) { g_selected = Ref<GameObject>(object); }

bool Button::clickable() const { return interactable && isActiveAndEnabled(); }

bool Button::Click() {
  // A refused click leaves the selection unchanged and calls no listener.
  if (!clickable()) return false;
  EventSystem::SetSelectedGameObject(&gameObject());
  auto listeners = onClick;  // a listener may change the list (or destroy the button)
  for (auto& f : listeners)
    if (f) f();
  return true;
}

bool Button::OverlapPoint(Vec2 w) const {
  Vec3 s = transform().lossyScale();
  Vec3 c = transform().position();
  // Half extents; fabs keeps mirrored buttons hittable. Width 2 at scale -1.5 gives 1.5. Points on
  // the edge count as inside.
  float hx = size.x * std::fabs(s.x) / 2, hy = size.y * std::fabs(s.y) / 2;
  return w.x >= c.x - hx && w.x <= c.x + hx && w.y >= c.y - hy && w.y <= c.y + hy;
}

}  // namespace Kinnoli
