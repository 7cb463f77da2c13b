// The duck-boat game's persistent win handler: twelve points over four scenes, then the celebration and egg.
#pragma once
#include "minigames/handlers/handler_core.h"

namespace Kinnoli {

class WinBoat : public PersistentWinHandler {
 public:
  WinBoat() : PersistentWinHandler("WinBoat") {}
  float FloatTime = 2;  ///< seconds the boat takes to sail off

  static constexpr int kPerScene = 3, kLastCount = 12;

 private:
  void UpdatePoint() override { UpadatePoint(); }
  void UpadatePoint();
  void BoatMoveAway();
};

}  // namespace Kinnoli
