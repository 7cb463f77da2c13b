// SPDX-License-Identifier: GPL-3.0-or-later
// The window run: an SDL window and renderer, real-time frames, sound, mouse/touch/keys, screenshots.
#pragma once
#include <functional>
#include <string>

#include "run/cli.h"

namespace Kinnoli {
class Engine;
}

namespace Kinnoli::Sdl {

/// Runs the game in a resizable "Kinnoli" window of options.width x options.height logical pixels (other
/// window shapes are letterboxed), or the whole desktop with --fullscreen, until the window is closed, the
/// game quits or game time reaches --until. Each frame steps the engine by the real time passed (at most
/// 0.1 s) and is paced to App::targetFrameRate(). --seed, --trace, --script, --autoplay and --dump
/// behave as in the headless run; --screenshot writes a PNG of the first frame drawn at or after --at.
/// Without a sound device the game goes on silent. KINNOLI_TIMING=1 prints the time from process start to
/// the first shown frame on stderr, and at the end the frame count, rate and slowest frame. The window icon comes from
/// the asset folder.
/// Returns 0 after a run, 1 without a display (one line on stderr) or when a frame threw, 2 for a bad
/// argument, script or folder.
int RunWindow(const Headless::Options& options, const std::function<void(Engine&)>& registerScenes);

}  // namespace Kinnoli::Sdl
