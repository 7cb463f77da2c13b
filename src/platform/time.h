// The clock game code reads: game time, real time, frame delta and the fixed physics step.
#pragma once

namespace Kinnoli {

class Clock {
 public:
  static double gameTime();                 ///< game seconds since launch
  static float frameDelta();             ///< seconds of the current frame
  static double realTime(); ///< real seconds since launch
  static float physicsStep();        ///< 0.02
  static long long frame();
};

}  // namespace Kinnoli
