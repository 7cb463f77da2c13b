// SPDX-License-Identifier: GPL-3.0-or-later
// The clock game code reads: game time, real time, frame delta and the fixed physics step.
#pragma once

namespace Kinnoli {

class Clock {
 public:
  static double gameTime();                 ///< game seconds since launch
  static float frameDelta();             ///< seconds of the current frame
  static double realTime(); ///< real seconds since launch
  static float physicsStep();        ///< 0.02
  /// The physics-step clock: game seconds at the end of the step being run (or of the last one, between
  /// steps). Steps follow each other exactly physicsStep() apart, whatever the frames did; a physics-step
  /// callback times its motion by this clock, never by gameTime().
  static double stepTime();
  /// Seconds the step being run simulates (physicsStep()).
  static float stepDelta();
  static long long frame();
};

}  // namespace Kinnoli
