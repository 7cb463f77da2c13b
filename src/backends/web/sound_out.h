// SPDX-License-Identifier: GPL-3.0-or-later
// The page's sound: the mixer's output carried to an audio worklet through a ring in shared memory, so it
// plays on the browser's audio thread whatever the main thread is doing.
#pragma once

namespace Kinnoli::Web {

/// Points SDL at its silent driver, so the mixer's device opens without the browser's deprecated audio
/// node; the mixer's output then goes through the worklet. Call before the audio subsystem starts.
void PrepareSoundOut();

/// True once the mixer's device is open and its output is carried to the worklet.
bool SoundOutRunning();

/// Once a frame: mixes what the worklet will play next, keeping about 70 ms ahead of it.
void PumpSound();

}  // namespace Kinnoli::Web
