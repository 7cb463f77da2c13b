// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/wait_system.h"

#include "platform/core/log.h"
#include "platform/core/routine.h"

namespace Kinnoli {
namespace {
// Both parameters are taken by value: they live in the coroutine's frame and are used after the
// call to Wait has returned.
Routine Delayed(double delay, std::function<void()> action) {
  co_await WaitRealtime(delay);
  if (action) action();
}
}  // namespace

void WaitSystem::Wait(Component* host, float delay, std::function<void()> action) {
  if (!host) {
    Log::Warning("WaitSystem: no host; the action is dropped.");
    return;
  }
  host->StartRoutine(Delayed(delay, std::move(action)));
}

}  // namespace Kinnoli
