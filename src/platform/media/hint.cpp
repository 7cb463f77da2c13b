// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/hint.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/core/context.h"
#include "platform/core/engine.h"

namespace Kinnoli {
namespace {

constexpr size_t kDepth = 15;
// Each hint's place in the walk, as a key compared element by element: the root's index, each child's
// index + 1 below it, then 0 and the component's index (an object's own hints come before its
// children's). Scenes are shallow; a deeper object is placed by its first levels, then by creation.
struct Placed {
  std::array<std::uint32_t, kDepth + 1> key{};
  PlayHint* hint = nullptr;
};
// Every live hint of the run (a handful per scene, so a plain list serves), and the last ordering's room.
struct Hints {
  std::vector<PlayHint*> live;
  std::vector<Placed> placed;  // kept between calls: asked several times a frame
};
Hints& RunHints() { return RunContext::Current().Get<Hints>(); }
std::vector<PlayHint*>& Registry() { return RunHints().live; }

template <class List, class T>
size_t IndexIn(const List& list, const T* item) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == item) return i;
  return list.size();
}

}  // namespace

PlayHint::PlayHint() { Registry().push_back(this); }

PlayHint::~PlayHint() {
  auto& hints = Registry();
  hints.erase(std::remove(hints.begin(), hints.end(), this), hints.end());
}

std::vector<PlayHint*> PlayHint::Active() {
  std::vector<Placed>& placed = RunHints().placed;
  placed.clear();
  const auto& roots = RunContext::Current().RunningEngine().roots();
  std::array<std::uint32_t, 64> up{};  // the indices from the hint up to its root
  for (PlayHint* h : Registry()) {
    const SceneObject* o = &h->owner();
    bool active = true;
    size_t n = 0;
    up[n++] = static_cast<std::uint32_t>(IndexIn(o->components(), static_cast<const Component*>(h)));
    up[n++] = 0;
    for (; o->parent(); o = o->parent()) {
      active = active && o->active();
      if (!active) break;
      if (n < up.size()) up[n++] = static_cast<std::uint32_t>(IndexIn(o->parent()->children(), o) + 1);
    }
    if (!active || !o->active()) continue;
    const size_t root = IndexIn(roots, o);
    if (root == roots.size()) continue;  // another engine's, or not in a scene
    Placed p;
    p.hint = h;
    p.key[0] = static_cast<std::uint32_t>(root);
    for (size_t i = 0; i < n && i < kDepth; ++i) p.key[i + 1] = up[n - 1 - i] + 1;  // + 1: past the end reads 0
    placed.push_back(p);
  }
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.key < b.key; });
  std::vector<PlayHint*> out;
  out.reserve(placed.size());
  for (const Placed& p : placed) out.push_back(p.hint);
  return out;
}

}  // namespace Kinnoli
