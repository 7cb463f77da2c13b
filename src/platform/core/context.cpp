// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/context.h"

#include <cstdio>
#include <exception>

namespace Kinnoli {
namespace {
// The analytics worker logs from its own thread: the current context is read atomically.
std::atomic<RunContext*> current{nullptr};

RunContext& Fallback() {
  // Made on first use and never torn down: code may log while the process exits.
  static RunContext& fallback = *std::make_unique<RunContext>().release();
  return fallback;
}
}  // namespace

RunContext::RunContext() : previous_(current.load()) { current = this; }

RunContext::~RunContext() {
  {
    std::lock_guard lock(mutex_);
    // Newest first: a later state may lean on an earlier one while it goes.
    while (!slots_.empty()) {
      std::unique_ptr<SlotBase> last = std::move(slots_.back());
      slots_.pop_back();
      mutex_.unlock();
      last.reset();  // its teardown may still ask for other state of this run
      mutex_.lock();
    }
  }
  if (current == this) current = previous_;
}

Engine& RunContext::RunningEngine() const {
  if (!engine_) {
    std::fputs("kinnoli: no engine is running\n", stderr);
    std::terminate();
  }
  return *engine_;
}

RunContext& RunContext::Current() {
  if (RunContext* c = current.load()) return *c;
  return Fallback();
}

}  // namespace Kinnoli
