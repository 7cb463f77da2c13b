// SPDX-License-Identifier: GPL-3.0-or-later
// Value tweens: move, move one axis, scale, or any float, over a duration with a named ease.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace Kinnoli {

class SceneObject;

enum class Ease { Linear, Smooth, Accelerate, Bounce };
/// Maps progress 0..1 through the ease; 0 and 1 map to themselves.
float Evaluate(Ease ease, float t);

enum class Axis { X, Y, Z };

/// Starts a tween at once; it advances in the tween step of each frame and stops if its object goes away.
/// Tweens on one object run side by side; a new tween does not stop an older one.
class Tween {
 public:
  /// World position to `target`.
  static void Move(SceneObject* object, Vec3 target, float duration, Ease ease);
  /// Local position to `target`.
  static void LocalMove(SceneObject* object, Vec3 target, float duration, Ease ease);
  /// One axis of the local position.
  static void LocalMoveAxis(SceneObject* object, Axis axis, float target, float duration, Ease ease);
  /// One axis of the world position.
  static void MoveAxis(SceneObject* object, Axis axis, float target, float duration, Ease ease);
  /// Local scale to `target`.
  static void Scale(SceneObject* object, Vec3 target, float duration, Ease ease);
  /// Any float, owned by `owner` (stops with it); `set` receives each value.
  static void Float(SceneObject* owner, float from, float to, float duration, Ease ease,
                    std::function<void(float)> set, std::function<void()> done = {});
  /// Tweens still running on `object` (tests, dumps).
  static int CountOn(const SceneObject* object);
};


// ---------------------------------------------------------------- general tweens
//
// A TweenSpec describes a change over time without starting it; Play starts it on an owner object (it stops,
// without its end, when the owner goes away) and returns a handle to ask about or finish it. Sequences put
// motions and calls one after another or side by side. Start values (a scale, a position) are taken when
// the motion starts playing, not when it is described.

struct TweenSpec {
  float duration = 0;
  Ease ease = Ease::Linear;
  std::function<void()> begin;             ///< when it starts: takes its start values
  std::function<void(float)> apply;        ///< eased progress 0..1
  std::function<void()> end;               ///< once, when it reaches its end (also through Complete)

  /// A float from `from` to `to`; `set` receives each value.
  static TweenSpec Float(float from, float to, float duration, Ease ease, std::function<void(float)> set);
  /// An int from `from` to `to`, rounded to the nearest; `set` receives each value that differs from the last.
  static TweenSpec Int(int from, int to, float duration, Ease ease, std::function<void(int)> set);
  /// The object's local position to `target`.
  static TweenSpec LocalMove(SceneObject* object, Vec3 target, float duration, Ease ease);
  /// The object's scale springs out by `punch` (added to its start scale) and back `vibrato` times,
  /// the swings growing smaller; each swing past the start is `elasticity` (0..1) of the one before.
  /// It ends exactly at the start scale.
  static TweenSpec ScalePunch(SceneObject* object, Vec3 punch, float duration, int vibrato, float elasticity);
  /// The object's local position trembles about its start: `vibrato` random offsets of up to `strength`
  /// over the duration (at least one), glided between; each direction is turned up to `randomness` degrees
  /// from the opposite of the one before; `fadeOut` lets the offsets die down. Ends at the start.
  static TweenSpec PositionShake(SceneObject* object, float duration, float strength, int vibrato, float randomness,
                              bool fadeOut);
  /// Nothing happens for `seconds`, then `call` runs (as its end).
  static TweenSpec Delay(float seconds, std::function<void()> call = {});
  /// `call` at once (a zero-length step of a sequence).
  static TweenSpec Call(std::function<void()> call);
};

/// Steps played one after another (Then) or from a given time (At); itself a TweenSpec.
class Sequence {
 public:
  Sequence& Then(TweenSpec m);
  Sequence& ThenCall(std::function<void()> call) { return Then(TweenSpec::Call(std::move(call))); }
  /// Starts `m` at `atSeconds` from the sequence's start, beside whatever runs then.
  Sequence& At(float atSeconds, TweenSpec m);
  float duration() const { return end_; }
  /// The sequence as one motion (linear overall; each step keeps its own ease).
  TweenSpec Build() const;

 private:
  struct Step {
    float at;
    TweenSpec motion;
  };
  std::vector<Step> steps_;
  float end_ = 0;
};

struct TweenState;

/// A started motion. Empty handles (and finished ones) are inactive; every call is safe on them.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
  /// Still running: started, neither finished, completed nor killed, and its owner is alive.
  bool active() const;
  /// Active and not paused (nothing pauses tweens today: the same as active).
  bool playing() const;
  /// Jumps to the end at once: the final values are applied and the end callbacks run.
  void Finish();
  /// Stops where it is; no end callbacks.
  void Stop();

 private:
  std::shared_ptr<TweenState> state_;
};

/// Starts `motion` on `owner` now; it advances in the tween step of each frame.
TweenHandle Play(SceneObject* owner, TweenSpec motion);

}  // namespace Kinnoli
