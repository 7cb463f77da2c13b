// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/ui.h"

#include <cmath>

#include "platform/core/context.h"

namespace Kinnoli {
namespace {
// The widget the run's keyboard or pad focus is on.
struct Selection {
  Ref<SceneObject> object;
};
}  // namespace

SceneObject* UiSelection::selected() { return RunContext::Current().Get<Selection>().object.Get(); }
void UiSelection::Select(SceneObject* object) { RunContext::Current().Get<Selection>().object = Ref<SceneObject>(object); }

bool Button::clickable() const { return interactable && enabledInTree(); }

bool Button::Click() {
  if (!clickable()) return false;
  UiSelection::Select(&owner());
  auto listeners = onClick;  // a listener may change the list (or destroy the button)
  for (auto& f : listeners)
    if (f) f();
  return true;
}

bool Button::OverlapPoint(Vec2 w) const {
  Vec3 s = transform().worldScale();
  Vec3 c = transform().position();
  float hx = size.x * std::fabs(s.x) / 2, hy = size.y * std::fabs(s.y) / 2;
  return w.x >= c.x - hx && w.x <= c.x + hx && w.y >= c.y - hy && w.y <= c.y + hy;
}

}  // namespace Kinnoli
