// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: one running tween as the engine keeps it.
#pragma once
#include <functional>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/tween.h"

namespace Kinnoli {

/// What a TweenHandle watches: shared by the running record and its handles.
struct TweenState {
  TweenSpec motion;
  bool finished = false;  // reached its end, was completed or killed
  bool begun = false;
  Ref<SceneObject> owner;
  void Apply(float eased) {
    if (finished) return;
    if (!begun) {
      begun = true;
      if (motion.begin) motion.begin();
    }
    if (motion.apply) motion.apply(eased);
  }
  void Finish() {
    if (finished) return;
    Apply(1);
    finished = true;
    if (motion.end) motion.end();
  }
};

struct Engine::TweenRec {
  Ref<SceneObject> target;
  float duration = 0;
  double elapsed = 0;
  Ease ease = Ease::Linear;
  bool finished = false;
  std::function<void(float)> apply;  // receives eased progress 0..1
  std::function<void()> done;
  std::shared_ptr<TweenState> state;  // general tweens: finished early by their handle
  void Apply(float eased) { apply(eased); }
};

}  // namespace Kinnoli
