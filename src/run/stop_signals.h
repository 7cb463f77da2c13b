// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM, SIGINT and SIGHUP end the run the orderly way (saved, exit 0) in every mode, kiosk included:
// a desktop logout or a service manager must never lose the day's stickers.
#pragma once

namespace Kinnoli::Headless {

/// Installs the handlers (idempotent); the executable does this first thing, tests running sessions in
/// their own process do not. A SIGHUP that was ignored when the game started (nohup) stays
/// ignored. A second signal while the first is still being handled ends the process at once.
void CatchStopSignals();
/// The signal that asked the run to stop, or 0. Sessions look at it every frame.
int StopSignal();

}  // namespace Kinnoli::Headless
