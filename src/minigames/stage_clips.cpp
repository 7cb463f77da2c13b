// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/stage_clips.h"

#include "platform/core/animation.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"

namespace Kinnoli {
namespace {

// The parameters are taken by value because the coroutine outlives the call that starts it. `self`
// is tested after the wait, so `f`, which holds a raw `this`, does not run once the component is
// gone.
Routine After(float seconds, Ref<StageClips> self, std::function<void()> f) {
  co_await Wait(seconds);
  if (self) f();
}

}  // namespace

void StageClips::OnCreate() {
  auto* anim = Get<AnimationController>();
  if (!anim) {
    Log::Warning("StageClips: '" + owner().name + "' has no animation controller; its clips never play.");
    return;
  }
  if (!entrance.empty()) anim->state = entrance;
  // The controller keeps its listeners, so this one holds a Ref and does nothing after the
  // component is destroyed.
  anim->AddListener([self = Ref<StageClips>(this)](const std::string& trigger) {
    if (self) self->Play(trigger);
  });
}

void StageClips::OnBegin() {
  if (!entrance.empty()) Play(entrance);
}

void StageClips::Play(const std::string& trigger) {
  auto [first, last] = clips.equal_range(trigger);
  for (auto it = first; it != last; ++it) {
    if (it->second.delay > 0) {
      // The copy keeps the move intact through the delay even if `clips` changes meanwhile.
      Move m = it->second;
      StartRoutine(After(m.delay, Ref<StageClips>(this), [this, m] { Run(m); }));
    } else {
      Run(it->second);
    }
  }
}

void StageClips::Run(const Move& m) {
  SceneObject* o = m.object ? m.object.Get() : &owner();
  switch (m.kind) {
    case Move::Kind::LocalMoveTo:
      if (m.from) o->transform.localPosition = *m.from;
      Tween::LocalMove(o, m.value, m.duration, m.ease);
      break;
    case Move::Kind::LocalMoveBy:
      // The target is fixed from the position at this moment, after any delay: at x = 2 an offset
      // of 11 ends at 13.
      Tween::LocalMove(o, o->transform.localPosition + m.value, m.duration, m.ease);
      break;
    case Move::Kind::ScaleTo:
      if (m.from) o->transform.localScale = *m.from;
      Tween::Scale(o, m.value, m.duration, m.ease);
      break;
  }
}

}  // namespace Kinnoli
