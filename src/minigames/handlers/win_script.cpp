// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/handlers/win_script.h"

namespace Kinnoli {

// The group follows the count, whatever group the first scene was from; this handler moves no scenery.
void WinScript::UpdatePoint() {
  switch (currentPoints) {
    case 3: After(4, [this] { LoadRandomSceneSea(); }); break;
    case 6: After(4, [this] { LoadRandomSceneAfrica(); }); break;
    case 9: After(4, [this] { LoadRandomSceneFarm(); }); break;
    case kLastCount: ScheduleFinale(4, 5); break;
    default: break;
  }
}

}  // namespace Kinnoli
