// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/routine.h"

#include <exception>
#include <string>

#include "platform/core/context.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace Kinnoli {

// Builds the conditions a suspended routine waits on and logs an exception that escapes one. A
// time wait stores an absolute deadline, the engine clock's reading at the call plus the seconds,
// so those waits and NextFrame need a running engine.
void Routine::promise_type::unhandled_exception() {
  // A failing routine ends; the game goes on.
  try {
    // The exception is still being handled here, so a bare throw raises it again for sorting by
    // type.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Log::Error("Routine failed.");
  }
}

RoutineWait Wait(double seconds) {
  return {{WaitCondition::Kind::GameTime, RunContext::Current().RunningEngine().time() + seconds, 0, {}}};
}
RoutineWait WaitRealtime(double seconds) {
  return {{WaitCondition::Kind::RealTime, RunContext::Current().RunningEngine().realtime() + seconds, 0, {}}};
}
RoutineWait NextFrame() { return {{WaitCondition::Kind::NextFrame, 0, RunContext::Current().RunningEngine().frame(), {}}}; }
RoutineWait Until(std::function<bool()> predicate) {
  return {{WaitCondition::Kind::Until, 0, 0, std::move(predicate)}};
}

}  // namespace Kinnoli
