// SPDX-License-Identifier: GPL-3.0-or-later
// The headless run: data folder, trace and services, the timed input script or the autoplayer, the frames.
#pragma once
#include <functional>

#include "run/cli.h"

namespace Kinnoli {
class Engine;
}

namespace Kinnoli::Headless {

/// Runs the game on the simulated clock in frames of 1/60 s until `options.until` or a quit (the script's
/// `quit`, the game's own App::Quit); without --until only a quit ends it. `registerScenes` fills the
/// engine's catalogue; build index 0 boots. Argument and script errors are reported on stderr before the
/// game starts, and the preference store is saved on the way out.
/// Returns the exit status: 0 after a run, 1 when a frame threw, 2 for a bad argument, script or folder.
int Run(const Options& options, const std::function<void(Engine&)>& registerScenes);

/// Builds the menu scene (named "MainMenu") without starting it, and prints its built entries on stdout,
/// one a line in menu order. Touches no data folder. Returns 0, or 1 when there is no such scene.
int ListEntries(const std::function<void(Engine&)>& registerScenes);

}  // namespace Kinnoli::Headless
