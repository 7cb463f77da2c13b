// SPDX-License-Identifier: GPL-3.0-or-later
// The shapes game's persistent win handler: the fountain answers every point, the sailing boat leaves
// after each third, and the twelfth ends the game with the celebration and the egg.
#pragma once
#include "minigames/handlers/handler_core.h"

namespace Kinnoli {

class WinBoatShape : public SailingWinHandler {
 public:
  WinBoatShape() : SailingWinHandler("WinBoatShape", "Sail Group") {}

  static constexpr int kPerScene = 3, kLastCount = 12;
  static constexpr int kNextFirst = 81, kNextLast = 90;
  /// The fountain's local y after a scene's first, second and third point.
  static constexpr float kFountainY[3] = {0.6f, -0.1f, -1};

 private:
  void UpdatePoint() override;
  /// Tweens "Fountain" to its height for this count; false (reported) when there is none.
  bool MoveFountain();
  /// Trigger "Jump" on the animal on board; false (reported) when there is none.
  bool AnimalJump();
};

}  // namespace Kinnoli
