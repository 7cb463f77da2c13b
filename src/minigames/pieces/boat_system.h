// A duck-boat piece: an animal dragged onto its silhouette on the boat; splash, jump, its own sound.
#pragma once
#include "platform/audio.h"
#include "platform/routine.h"

namespace Kinnoli {

class BoatSystem : public Component {
 public:
  Ref<SceneObject> correctForm;
  bool moving = false;
  bool finish = false;
  Ref<SceneObject> PoofExplosionStars;
  float startPosX = 0, startPosY = 0;
  Vec3 resetPosition{};
  Ref<AudioSource> Great;
  Ref<SceneObject> WinPrefab;
  Ref<SceneObject> Splash;
  ClipRef AnimalSound;

  static constexpr float kLiftScale = 1.1f;
  static constexpr float kTolerance = 1.5f;

  void OnBegin() override;
  void OnFrame() override;
  void OnPress() override;
  void OnRelease() override;

  void BackToPosition();
  void OrderBack();
  void HideTrailRenderer();
  void SortingDuckOrder();
  void Jump();

 private:
  Routine PlayGreat();
  Routine BoatHonk(float seconds);
};

}  // namespace Kinnoli
