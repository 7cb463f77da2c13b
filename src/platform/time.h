// The clock game code reads: game time, real time, frame delta and the fixed physics step.
#pragma once

namespace Kinnoli {

class Time {
 public:
  static double time();                 ///< game seconds since launch
  static float deltaTime();             ///< seconds of the current frame
  static double realtimeSinceStartup(); ///< real seconds since launch
  static float fixedDeltaTime();        ///< 0.02
  static long long frameCount();
};

}  // namespace Kinnoli
