// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/tween.h"

#include <cmath>
#include <memory>

#include "platform/core/json.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/services/trace.h"
#include "platform/core/tween_rec.h"

namespace Kinnoli {

// Changes values over time in two ways: the Tween calls start at once, while a TweenSpec only
// describes a change until Play starts it. Both ways wrap the change in an Engine::TweenRec and
// hand it to the engine of the owning object. In a spec, begin has to run before apply, because it
// records the start values that apply blends from. A Sequence folds its steps into one linear spec
// and eases each step itself through Evaluate.
float Evaluate(Ease ease, float t) {
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::Smooth: return t * t * (3 - 2 * t);
    case Ease::Accelerate: return t * t;
    case Ease::Bounce: {
      // Falls onto the target and bounces three times, settling exactly on it.
      const float n = 7.5625f, d = 2.75f;
      // n is d squared, so this arc reaches exactly 1 at t = 1/d, about 0.364. The later arcs are
      // the same parabola shifted sideways and raised so that they meet at 1: the second is lowest
      // at 1.5/d with 0.75, and half a unit of 1/d either side adds 0.25.
      if (t < 1 / d) return n * t * t;
      if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
      }
      if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
      }
      if (t >= 1) return 1;
      t -= 2.625f / d;
      return n * t * t + 0.984375f;
    }
  }
  return t;
}

namespace {
// Hands one record to the engine; a null object starts nothing and done is never called. Callers'
// apply functions capture the raw object pointer, so they may run only while target is alive.
void Add(SceneObject* o, float duration, Ease ease, std::function<void(float)> apply,
         std::function<void()> done = {}) {
  if (!o) return;
  auto rec = std::make_unique<Engine::TweenRec>();
  rec->target = Ref<SceneObject>(o);
  rec->duration = duration;
  rec->ease = ease;
  rec->apply = std::move(apply);
  rec->done = std::move(done);
  o->engine().AddTween(std::move(rec));
}
// Returns a reference into v, so callers can assign to the chosen axis as well as read it.
float& AxisOf(Vec3& v, Axis a) { return a == Axis::X ? v.x : a == Axis::Y ? v.y : v.z; }
const char* AxisName(Axis a) { return a == Axis::X ? "x" : a == Axis::Y ? "y" : "z"; }
std::string V3(Vec3 v) {
  return "[" + Json::Number(v.x) + "," + Json::Number(v.y) + "," + Json::Number(v.z) + "]";
}
void Note(SceneObject* o, const std::string& property, const std::string& to, float duration) {
  Trace::Tween(o->name, property, to, duration);
}
}  // namespace

void Tween::Move(SceneObject* o, Vec3 target, float duration, Ease ease) {
  if (!o) return;
  Vec3 from = o->transform.position();
  Note(o, "position", V3(target), duration);
  // Writes all three axes from the values captured at the start, so it overrides other changes to
  // the position made between steps.
  Add(o, duration, ease, [o, from, target](float t) { o->transform.SetPosition(Vec3::Lerp(from, target, t)); });
}

void Tween::LocalMove(SceneObject* o, Vec3 target, float duration, Ease ease) {
  if (!o) return;
  Vec3 from = o->transform.localPosition;
  Note(o, "localPosition", V3(target), duration);
  Add(o, duration, ease, [o, from, target](float t) { o->transform.localPosition = Vec3::Lerp(from, target, t); });
}

void Tween::LocalMoveAxis(SceneObject* o, Axis axis, float target, float duration, Ease ease) {
  if (!o) return;
  float from = AxisOf(o->transform.localPosition, axis);
  Note(o, std::string("localPosition.") + AxisName(axis), Json::Number(target), duration);
  Add(o, duration, ease,
      [o, axis, from, target](float t) { AxisOf(o->transform.localPosition, axis) = Lerp(from, target, t); });
}

void Tween::MoveAxis(SceneObject* o, Axis axis, float target, float duration, Ease ease) {
  if (!o) return;
  Vec3 start = o->transform.position();
  float from = AxisOf(start, axis);
  Note(o, std::string("position.") + AxisName(axis), Json::Number(target), duration);
  // Reads the position afresh at each step and replaces one axis, so an X tween and a Y tween can
  // run side by side without undoing each other.
  Add(o, duration, ease, [o, axis, from, target](float t) {
    Vec3 p = o->transform.position();
    AxisOf(p, axis) = Lerp(from, target, t);
    o->transform.SetPosition(p);
  });
}

void Tween::Scale(SceneObject* o, Vec3 target, float duration, Ease ease) {
  if (!o) return;
  Vec3 from = o->transform.localScale;
  Note(o, "localScale", V3(target), duration);
  Add(o, duration, ease, [o, from, target](float t) { o->transform.localScale = Vec3::Lerp(from, target, t); });
}

void Tween::Float(SceneObject* owner, float from, float to, float duration, Ease ease, std::function<void(float)> set,
                  std::function<void()> done) {
  // Without an owner or a setter nothing starts, and done is not called either.
  if (!owner || !set) return;
  Add(owner, duration, ease, [from, to, set = std::move(set)](float t) { set(Lerp(from, to, t)); },
      std::move(done));
}

int Tween::CountOn(const SceneObject* o) { return o ? o->engine().CountTweens(o) : 0; }

}  // namespace Kinnoli

namespace Kinnoli {

TweenSpec TweenSpec::Float(float from, float to, float duration, Ease ease, std::function<void(float)> set) {
  TweenSpec m;
  m.duration = duration;
  m.ease = ease;
  m.apply = [from, to, set = std::move(set)](float t) {
    if (set) set(Lerp(from, to, t));
  };
  return m;
}

TweenSpec TweenSpec::Int(int from, int to, float duration, Ease ease, std::function<void(int)> set) {
  TweenSpec m;
  m.duration = duration;
  m.ease = ease;
  // One below from, so the first value counts as new and is reported. The wider type keeps the
  // subtraction from overflowing when from is the smallest int.
  auto last = std::make_shared<long long>(static_cast<long long>(from) - 1);
  m.begin = [last, from] { *last = static_cast<long long>(from) - 1; };
  m.apply = [from, to, set = std::move(set), last](float t) {
    int v = static_cast<int>(std::lround(Lerp(static_cast<float>(from), static_cast<float>(to), t)));
    // A float cannot hold 16777217, for instance, and would give 16777216.
    if (t >= 1) v = to;  // never a float rounding short of the target
    if (static_cast<long long>(v) == *last || !set) return;
    *last = v;
    set(v);
  };
  return m;
}

TweenSpec TweenSpec::LocalMove(SceneObject* o, Vec3 target, float duration, Ease ease) {
  TweenSpec m;
  m.duration = duration;
  m.ease = ease;
  Ref<SceneObject> ref(o);
  // Shared because begin writes it and apply reads it from separate closures; copies of the spec
  // use the same slot.
  auto from = std::make_shared<Vec3>();
  m.begin = [ref, from] {
    if (ref) *from = ref->transform.localPosition;
  };
  m.apply = [ref, from, target](float t) {
    if (ref) ref->transform.localPosition = Vec3::Lerp(*from, target, t);
  };
  return m;
}

TweenSpec TweenSpec::ScalePunch(SceneObject* o, Vec3 punch, float duration, int vibrato, float elasticity) {
  TweenSpec m;
  m.duration = duration;
  Ref<SceneObject> ref(o);
  auto start = std::make_shared<Vec3>(1, 1, 1);
  m.begin = [ref, start] {
    if (ref) *start = ref->transform.localScale;
  };
  // A vibrato of zero or less counts as one, which gives a single swing out and back.
  const float swings = static_cast<float>(std::max(1, vibrato));
  const float el = Clamp01(elasticity);
  m.apply = [ref, start, punch, swings, el](float t) {
    // Makes 2 * swings - 1 half waves, so the last one is outward. With two swings and elasticity
    // 0.5, t = 1/6 gives a wave of 1 and k = 0.83; t = 0.5 gives -1, halved to -0.5, and k =
    // -0.25.
    if (!ref) return;
    // Out along the punch, back past the start, and so on, dying down to rest at the end.
    float wave = std::sin(t * 3.14159265f * (2 * swings - 1));
    if (wave < 0) wave *= el;
    float k = wave * (1 - t);
    if (t >= 1) k = 0;
    ref->transform.localScale = *start + punch * k;
  };
  return m;
}

TweenSpec TweenSpec::PositionShake(SceneObject* o, float duration, float strength, int vibrato, float randomness,
                             bool fadeOut) {
  TweenSpec m;
  m.duration = duration;
  Ref<SceneObject> ref(o);
  struct Path {
    Vec3 start;
    std::vector<Vec3> points;  // offsets at the ends of the legs
  };
  auto path = std::make_shared<Path>();
  const int legs = std::max(1, vibrato);
  m.begin = [ref, path, legs, strength, randomness, fadeOut] {
    if (!ref) return;
    path->start = ref->transform.localPosition;
    // A second begin would otherwise append to the old path and break the rule of one point per
    // leg.
    path->points.clear();
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < legs - 1; ++i) {
      // With four legs the three random offsets fade to 0.75, 0.5 and 0.25 of the strength, before
      // the random factor.
      float fade = fadeOut ? 1 - static_cast<float>(i + 1) / static_cast<float>(legs) : 1;
      angle += 180 + Random::Range(-randomness, randomness);
      float r = strength * fade * Random::Range(0.5f, 1.0f);
      path->points.push_back({std::cos(angle * kDegToRad) * r, std::sin(angle * kDegToRad) * r, 0});
    }
    path->points.push_back({0, 0, 0});  // the last leg returns to rest
  };
  m.apply = [ref, path, legs](float t) {
    if (!ref || path->points.empty()) return;
    float pos = Clamp01(t) * static_cast<float>(legs);
    // With four legs, t = 0.6 gives pos 2.4: leg 2, 0.4 of the way from points[1] to points[2]. At
    // t = 1 pos is 4, and the cap keeps the index on the last leg.
    int leg = std::min(legs - 1, static_cast<int>(pos));
    float k = pos - static_cast<float>(leg);
    Vec3 a = leg == 0 ? Vec3{} : path->points[static_cast<size_t>(leg - 1)];
    Vec3 b = path->points[static_cast<size_t>(leg)];
    ref->transform.localPosition = path->start + Vec3::Lerp(a, b, t >= 1 ? 1.0f : k);
  };
  return m;
}

TweenSpec TweenSpec::Delay(float seconds, std::function<void()> call) {
  TweenSpec m;
  m.duration = seconds;
  m.end = std::move(call);
  return m;
}

TweenSpec TweenSpec::Call(std::function<void()> call) { return Delay(0, std::move(call)); }

Sequence& Sequence::Then(TweenSpec m) { return At(end_, std::move(m)); }

// A negative time counts as 0. end_ is the latest end of the steps so far, not that of the last
// one added: a 2 s step at 0 and a 1 s step at 0.5 leave it at 2, where Then would start.
Sequence& Sequence::At(float at, TweenSpec m) {
  at = std::max(0.0f, at);
  end_ = std::max(end_, at + std::max(0.0f, m.duration));
  steps_.push_back({at, std::move(m)});
  return *this;
}

TweenSpec Sequence::Build() const {
  struct Run {
    float at;
    TweenSpec motion;
    bool begun = false, ended = false;
  };
  // Copies of the built spec share these flags, and apply never clears them; each Build call makes
  // a fresh set from the stored steps.
  auto runs = std::make_shared<std::vector<Run>>();
  for (const Step& s : steps_) runs->push_back({s.at, s.motion});
  // Stable, so steps with the same start time run in the order they were added.
  std::stable_sort(runs->begin(), runs->end(), [](const Run& a, const Run& b) { return a.at < b.at; });
  const float total = end_;
  TweenSpec m;
  m.duration = total;
  m.apply = [runs, total](float t) {
    const float now = t * total;
    for (Run& r : *runs) {
      if (r.ended) continue;
      // The small tolerance absorbs rounding in t * total. At t = 1 the break is off, so steps
      // that a long frame skipped over still begin and end, in order.
      if (now + 1e-6f < r.at && t < 1) break;  // sorted: nothing later has started either
      if (!r.begun) {
        r.begun = true;
        // Begun only when its time comes, after earlier steps in the list were applied, so a step
        // starts from the values they left.
        if (r.motion.begin) r.motion.begin();
      }
      // A zero-length step goes straight to 1 and ends in the pass that begins it. For a 2 s step
      // at 1, now = 2.5 gives 0.75.
      float local = r.motion.duration > 0 ? Clamp01((now - r.at) / r.motion.duration) : 1;
      if (t >= 1) local = 1;
      if (r.motion.apply) r.motion.apply(Evaluate(r.motion.ease, local));
      if (local >= 1) {
        // Set before the callback, so if end leads back into this apply, the step is skipped and
        // its end is not repeated.
        r.ended = true;
        if (r.motion.end) r.motion.end();
      }
    }
  };
  return m;
}

bool TweenHandle::active() const { return state_ && !state_->finished && state_->owner; }
bool TweenHandle::playing() const { return active(); }
void TweenHandle::Finish() {
  // The check keeps a finished or stopped motion from running its end callbacks through this
  // handle.
  if (active()) state_->Finish();
}
void TweenHandle::Stop() {
  if (state_) state_->finished = true;
}

// A null owner gives an empty handle, and none of the motion's callbacks run.
TweenHandle Play(SceneObject* owner, TweenSpec motion) {
  if (!owner) return {};
  auto state = std::make_shared<TweenState>();
  state->motion = std::move(motion);
  state->owner = Ref<SceneObject>(owner);
  auto rec = std::make_unique<Engine::TweenRec>();
  rec->target = Ref<SceneObject>(owner);
  rec->duration = std::max(0.0f, state->motion.duration);
  rec->ease = state->motion.ease;
  rec->state = state;
  // The closures hold the state weakly and lock it for each call; the record's state member and
  // the returned handle are what own it.
  std::weak_ptr<TweenState> weak = state;
  rec->apply = [weak](float eased) {
    if (auto s = weak.lock()) s->Apply(eased);
  };
  rec->done = [weak] {
    if (auto s = weak.lock()) s->Finish();
  };
  state->Apply(0);  // takes its start values now
  owner->engine().AddTween(std::move(rec));
  return TweenHandle(state);
}

}  // namespace Kinnoli
