// The feeding game's persistent win handler: one point per scene over five scenes, the groups in a fixed
// order (sea, africa, farm, air), then the celebration and the egg.
#pragma once
#include "platform/object.h"

namespace Kinnoli {

class WinFeeding : public Component {
 public:
  Ref<SceneObject> Win;
  Ref<SceneObject> PecahTelur;

  /// Inclusive build-index range of each group, in the order the points lead through them.
  struct Group {
    int first, last;
  };
  static constexpr Group kSea{65, 67}, kAfrica{68, 70}, kFarm{71, 73}, kAir{74, 76};
  static constexpr int kLastPoint = 5;

  void OnBegin() override;
  void AddPoints();
  int points() const { return currentPoints; }

 private:
  void UpadatePoint();
  void AnimalSoundPlay();
  void Jump();
  void LoadRandomSceneSea() { LoadRandomScene(kSea); }
  void LoadRandomSceneAfrica() { LoadRandomScene(kAfrica); }
  void LoadRandomSceneFarm() { LoadRandomScene(kFarm); }
  void LoadRandomSceneAir() { LoadRandomScene(kAir); }
  void LoadRandomScene(Group group);
  void WinConfetti();
  void ShowEgg();

  int currentPoints = 0;
  Ref<SceneObject> WinPrefab;
};

}  // namespace Kinnoli
