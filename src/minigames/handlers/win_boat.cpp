// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/handlers/win_boat.h"

namespace Kinnoli {

// 3, 6, 9: the boat sails off at 1 s and the next boat scene (2..10) comes at 3 s.
// 12: the boat sails off at 1 s, the celebration at 3 s, the egg at 4 s.
void WinBoat::UpadatePoint() {
  if (EndsScene(currentPoints, kPerScene, kLastCount)) {
    After(1, [this] { BoatMoveAway(); });
    After(3, [this] { LoadRandomScene(2, 10); });
  } else if (currentPoints == kLastCount) {
    After(1, [this] { BoatMoveAway(); });
    ScheduleFinale(3, 4);
  }
}

}  // namespace Kinnoli
