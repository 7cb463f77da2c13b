/*
 * Turns a request to change a value over time into a record that the engine runs. The calls on a
 * scene object read the start value at once, write a trace note and wrap the change in a closure;
 * Float is given its start value and writes no note. The closure goes through Add to the engine,
 * which later feeds it eased progress. A null object makes a starting call return without a trace
 * or a record.
 */
#include "platform/tween.h"

#include <cmath>
#include <memory>

#include "platform/json.h"
#include "platform/object.h"
#include "platform/trace.h"
#include "platform/tween_rec.h"

namespace Kinnoli {

float Evaluate(Ease ease, float t) {
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    // Slow at both ends: 0.25 gives 0.0625 * 2.5 = 0.15625, and 0.5 gives 0.5.
    case Ease::Smooth: return t * t * (3 - 2 * t);
    case Ease::Accelerate: return t * t;
    case Ease::Bounce: {
      // Falls onto the target and bounces three times, settling exactly on it.
      const float n = 7.5625f, d = 2.75f;
      if (t < 1 / d) return n * t * t;
      // Each later arc is the same parabola shifted to its own lowest point. This one bottoms out
      // at 0.75 when t is 1.5 / 2.75 and is back at 1 when t reaches 2 / 2.75, where the next
      // begins.
      if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
      }
      if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
      }
      // The last arc also works out to 1 here, but float rounding could miss it slightly.
      if (t >= 1) return 1;
      t -= 2.625f / d;
      return n * t * t + 0.984375f;
    }
  }
  return t;
}

namespace {
void Add(SceneObject* o, float duration, Ease ease, std::function<void(float)> apply,
         std::function<void()> done = {}) {
  if (!o) return;
  auto rec = std::make_unique<Engine::TweenRec>();
  // The closures hold a raw object pointer, so they may run only while this handle still finds the
  // object.
  rec->target = Ref<SceneObject>(o);
  rec->duration = duration;
  rec->ease = ease;
  rec->apply = std::move(apply);
  rec->done = std::move(done);
  Engine::Current().AddTween(std::move(rec));
}
// Returns a reference into v, so callers can assign to one axis as well as read it.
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
  Add(o, duration, ease, [o, axis, from, target](float t) {
    // Read again on every step, so the other two axes keep whatever else has moved them since the
    // tween began.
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
  // Calling an empty set would throw, so such a request is dropped, and its done is never run. An
  // empty done is accepted.
  if (!owner || !set) return;
  Add(owner, duration, ease, [from, to, set = std::move(set)](float t) { set(Lerp(from, to, t)); },
      std::move(done));
}

int Tween::CountOn(const SceneObject* o) { return Engine::Current().CountTweens(o); }

}  // namespace Kinnoli
