// SPDX-License-Identifier: GPL-3.0-or-later
// The game in a browser page: the SDL backend driven by the browser's frame callback instead of a loop.
#pragma once
#include <functional>

#include "run/cli.h"

namespace Kinnoli {
class Engine;
}

namespace Kinnoli::Web {

/// Opens the canvas, sound and the session, then hands every later frame to the browser and returns at
/// once (the page keeps running after main). Returns non-zero only when the game could not start.
int RunPage(const Headless::Options& options, const std::function<void(Engine&)>& registerScenes);

}  // namespace Kinnoli::Web
