// SPDX-License-Identifier: GPL-3.0-or-later
// The duck-boat game's persistent win handler: twelve points over four scenes, then the celebration and egg.
#pragma once
#include "minigames/handlers/handler_core.h"

namespace Kinnoli {

class WinBoat : public SailingWinHandler {
 public:
  WinBoat() : SailingWinHandler("WinBoat", "Boat Group") {}

  static constexpr int kPerScene = 3, kLastCount = 12;

 private:
  void UpdatePoint() override { UpadatePoint(); }
  void UpadatePoint();
};

}  // namespace Kinnoli
