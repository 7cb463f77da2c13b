// The duck-boat game's persistent win handler: twelve points over four scenes, then the celebration and egg.
#pragma once
#include "platform/object.h"
#include "platform/routine.h"

namespace Kinnoli {

class WinBoat : public Component {
 public:
  Ref<SceneObject> Win;
  float FloatTime = 2;
  Ref<SceneObject> PecahTelur;

  void OnBegin() override;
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
  Ref<SceneObject> WinPrefab;
};

/// The celebration every handler shares: praise voice through "Great(Clone)", confetti, "WIN".
void PlayCelebration(const Ref<SceneObject>& confetti, const char* handlerName);

}  // namespace Kinnoli
