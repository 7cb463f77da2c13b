// SPDX-License-Identifier: GPL-3.0-or-later
// The drag-and-drop game's persistent win handler: after each third point the next scene comes from the
// sea, then the africa, then the farm group; the twelfth ends the game with the celebration and the egg.
#pragma once
#include "minigames/handlers/handler_core.h"

namespace Kinnoli {

class WinScript : public PersistentWinHandler {
 public:
  WinScript() : PersistentWinHandler("WinScript") {}

  static constexpr int kPerScene = 3, kLastCount = 12;
  struct Group {
    int first, last;
  };
  static constexpr Group kSea{29, 34}, kAfrica{23, 28}, kFarm{17, 22};

 private:
  void UpdatePoint() override;
  void LoadRandomSceneSea() { LoadRandomScene(kSea.first, kSea.last); }
  void LoadRandomSceneAfrica() { LoadRandomScene(kAfrica.first, kAfrica.last); }
  void LoadRandomSceneFarm() { LoadRandomScene(kFarm.first, kFarm.last); }
};

}  // namespace Kinnoli
