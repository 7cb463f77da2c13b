// The duck-boat game's persistent win handler: twelve points over four scenes, then the celebration and egg.
#pragma once
#include "platform/object.h"
#include "platform/routine.h"

namespace Kinnoli {

class WinBoat : public Component {
 public:
  Ref<GameObject> Win;
  float FloatTime = 2;
  Ref<GameObject> PecahTelur;

  void Start() override;
  void AddPoints();
  int points() const { return currentPoints; }
  Routine BeforeWin(float seconds);

 private:
  void UpadatePoint();
  void BoatMoveAway();
  void LoadRandomScene();
  void WinConfetti();
  void ShowEgg();

  int currentPoints = 0;
  Ref<GameObject> WinPrefab;
};

/// The celebration every handler shares: praise voice through "Great(Clone)", confetti, "WIN".
void PlayCelebration(const Ref<GameObject>& confetti, const char* handlerName);

}  // namespace Kinnoli
