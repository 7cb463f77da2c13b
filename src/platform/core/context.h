// SPDX-License-Identifier: GPL-3.0-or-later
// The run context: one object per run holding everything the run owns, the engine it drives and the
// services' state (clock and input through the engine; preferences, analytics, locale, assets, audio,
// random draws, trace, debug log, widget selection, ...). Dropping it drops all of that.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace Kinnoli {

class Engine;

class RunContext {
 public:
  /// Becomes the current context until it is destroyed (contexts nest: a test's inside the process's).
  RunContext();
  /// Tears the run's state down, newest first, and makes the previous context current again.
  ~RunContext();
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  /// The context of the run in progress. Code outside any run (a service's own unit test, the command line's
  /// checks) gets the process's fallback context. The one shim behind the platform's static facades
  /// (Log::Info, Prefs::GetInt, Random::Range, Clock::gameTime, ...): game code names those hundreds of times.
  static RunContext& Current();

  /// This run's T, made (default-constructed) the first time it is asked for. Thread-safe.
  template <class T>
  T& Get() {
    static const char key = 0;
    std::lock_guard lock(mutex_);
    for (auto& s : slots_)
      if (s->key == &key) return static_cast<Slot<T>&>(*s).value;
    auto slot = std::make_unique<Slot<T>>(&key);
    T& value = slot->value;
    slots_.push_back(std::move(slot));
    return value;
  }

  /// The engine this run drives; nullptr before it is made and after it is gone.
  Engine* engine() const { return engine_; }
  /// The engine this run drives, for the facades that have no scene object to ask; a facade used with no
  /// engine made is a programming error: said on stderr, and the process stops.
  Engine& RunningEngine() const;

 private:
  friend class Engine;
  struct SlotBase {
    explicit SlotBase(const void* k) : key(k) {}
    virtual ~SlotBase() = default;
    const void* key;
  };
  template <class T>
  struct Slot : SlotBase {
    explicit Slot(const void* k) : SlotBase(k), value() {}
    T value;
  };

  std::mutex mutex_;
  std::vector<std::unique_ptr<SlotBase>> slots_;
  Engine* engine_ = nullptr;
  RunContext* previous_ = nullptr;
};

}  // namespace Kinnoli
