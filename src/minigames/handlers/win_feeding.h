// SPDX-License-Identifier: GPL-3.0-or-later
// The feeding game's persistent win handler: one point per scene over five scenes, the groups in a fixed
// order (sea, africa, farm, air), then the celebration and the egg.
#pragma once
#include "minigames/handlers/handler_core.h"

namespace Kinnoli {

class WinFeeding : public PersistentWinHandler {
 public:
  /// This game's celebration: the confetti first, then the praise voice and "WIN".
  WinFeeding() : PersistentWinHandler("WinFeeding", {.confettiFirst = true}) {}

  /// Inclusive build-index range of each group, in the order the points lead through them.
  struct Group {
    int first, last;
  };
  static constexpr Group kSea{65, 67}, kAfrica{68, 70}, kFarm{71, 73}, kAir{74, 76};
  static constexpr int kLastCount = 5;

 private:
  void UpdatePoint() override { UpadatePoint(); }
  void UpadatePoint();
  void AnimalSoundPlay();
  void Jump();
  void LoadRandomSceneSea() { LoadRandomScene(kSea.first, kSea.last); }
  void LoadRandomSceneAfrica() { LoadRandomScene(kAfrica.first, kAfrica.last); }
  void LoadRandomSceneFarm() { LoadRandomScene(kFarm.first, kFarm.last); }
  void LoadRandomSceneAir() { LoadRandomScene(kAir.first, kAir.last); }
};

}  // namespace Kinnoli
