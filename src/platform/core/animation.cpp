// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/animation.h"

#include "platform/core/engine.h"
#include "platform/services/trace.h"

namespace Kinnoli {

void AnimationController::SetTrigger(const std::string& trigger) {
  Trace::Trigger(owner().name, trigger);
  fired_.push_back(trigger);
  if (fired_.size() > 64) fired_.erase(fired_.begin());
  // A trigger without a motion leaves the running one alone; firing a known one again restarts it.
  if (motions.count(trigger)) {
    current_ = trigger;
    startedAt_ = engine().time();
  }
  // A copy: a listener may add another one.
  auto listeners = listeners_;
  for (auto& f : listeners) f(trigger);
}

const Motion* AnimationController::current() const {
  auto it = motions.find(current_);
  if (it == motions.end()) return nullptr;
  // A motion of 0.5 s started at 2.0 is still returned at 2.5 and gives nullptr after that, though
  // `current_` keeps its name.
  if (engine().time() > startedAt_ + it->second.duration) return nullptr;
  return &it->second;
}

}  // namespace Kinnoli
