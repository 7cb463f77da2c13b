// The jigsaw game's persistent win handler, one for the animal and the vehicle pictures: six points a
// picture over four pictures, the variant told by the scene's name, then the celebration and the egg.
#pragma once
#include <string>

#include "platform/object.h"
#include "platform/routine.h"

namespace Kinnoli {

class WinJigsaw : public Component {
 public:
  Ref<SceneObject> Win;
  Ref<SceneObject> PecahTelur;

  struct Group {
    int first, last;  ///< inclusive build indices
  };
  static constexpr Group kSea{39, 45}, kAfrica{46, 53}, kFarm{54, 61};
  static constexpr Group kTransport1{134, 138}, kTransport2{139, 144}, kTransport3{145, 150};
  static constexpr int kPointsPerPicture = 6;
  static constexpr int kLastPoint = 24;
  /// Scene names of the vehicle pictures begin with this (case-sensitive).
  static constexpr const char* kTransportPrefix = "JigT";

  /// The live handler, or nullptr.
  static WinJigsaw* Instance() { return instance_.Get(); }
  /// True when `sceneName` is one of the vehicle pictures.
  static bool IsTransportScene(const std::string& sceneName);

  /// Keeps the first live handler: a second copy removes itself.
  void OnCreate() override;
  void AddPoints();
  int points() const { return currentPoints; }
  const std::string& sceneName() const { return currentScene; }

 private:
  Routine CheckCurrentScene();
  void OnSceneLoaded();
  void UpdatePoint();
  void UpdatePointTransport();
  /// The steps both variants share at every sixth point; `loadNext` is the group's load (none at the end).
  void ScheduleThreshold(void (WinJigsaw::*loadNext)());
  void HideShadow();
  void Jump();
  void LoadRandomSceneSea() { LoadRandomScene(kSea); }
  void LoadRandomSceneAfrica() { LoadRandomScene(kAfrica); }
  void LoadRandomSceneFarm() { LoadRandomScene(kFarm); }
  void LoadRandomSceneTransport1() { LoadRandomScene(kTransport1); }
  void LoadRandomSceneTransport2() { LoadRandomScene(kTransport2); }
  void LoadRandomSceneTransport3() { LoadRandomScene(kTransport3); }
  void LoadRandomScene(Group group);
  void WinConfetti();
  void ShowEgg();

  static inline Ref<WinJigsaw> instance_;
  int currentPoints = 0;
  std::string currentScene;
};

}  // namespace Kinnoli
