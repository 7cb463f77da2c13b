// Internal: one running tween as the engine keeps it.
#pragma once
#include <functional>

#include "platform/engine.h"
#include "platform/tween.h"

namespace Kinnoli {

struct Engine::TweenRec {
  Ref<SceneObject> target;
  float duration = 0;
  double elapsed = 0;
  Ease ease = Ease::Linear;
  bool finished = false;
  std::function<void(float)> apply;  // receives eased progress 0..1
  std::function<void()> done;
  void Apply(float eased) { apply(eased); }
};

}  // namespace Kinnoli
