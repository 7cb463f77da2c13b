// SPDX-License-Identifier: GPL-3.0-or-later
// Timed routines: C++20 coroutines owned by a scene object, resumed once per frame after OnFrame.
#pragma once
#include <coroutine>
#include <functional>
#include <utility>

namespace Kinnoli {

/// What a suspended routine waits for.
struct WaitCondition {
  enum class Kind { GameTime, RealTime, NextFrame, Until } kind = Kind::NextFrame;
  double until = 0;              ///< game or real seconds at which the wait is over
  long long frame = 0;           ///< frame in which the routine suspended (NextFrame)
  std::function<bool()> predicate;
};

/// A timed routine. Created by calling a coroutine function; hand it to Component::StartRoutine.
/// It runs at once up to its first wait, then resumes in the routine step of later frames.
class Routine {
 public:
  struct promise_type {
    WaitCondition wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  Handle h_{};
};

/// Awaitable that stores its wait condition in the routine's promise.
struct RoutineWait {
  WaitCondition condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(condition); }
  void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (never resumes inside the frame step that started the wait with 0).
RoutineWait Wait(double seconds);
/// Waits `seconds` of real time.
RoutineWait WaitRealtime(double seconds);
/// Waits until the next frame.
RoutineWait NextFrame();
/// Waits until `predicate` is true; it is tested once per routine step.
RoutineWait Until(std::function<bool()> predicate);

}  // namespace Kinnoli
