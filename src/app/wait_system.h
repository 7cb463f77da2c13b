// SPDX-License-Identifier: GPL-3.0-or-later
// Run an action once after a delay in real seconds, owned by a host that it ends with.
#pragma once
#include <functional>

#include "platform/core/object.h"

namespace Kinnoli {

class WaitSystem {
 public:
  /// Never runs the action inside the call, even with delay 0; it is dropped if `host` goes away first.
  static void Wait(Component* host, float delay, std::function<void()> action);
};

}  // namespace Kinnoli
