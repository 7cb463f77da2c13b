// A duck-boat piece: an animal dragged onto its silhouette on the boat; splash, jump, its own sound.
#pragma once
#include "platform/audio.h"
#include "platform/routine.h"

namespace Kinnoli {

class BoatSystem : public Component {
 public:
  Ref<GameObject> correctForm;
  bool moving = false;
  bool finish = false;
  Ref<GameObject> PoofExplosionStars;
  float startPosX = 0, startPosY = 0;
  Vec3 resetPosition{};
  Ref<AudioSource> Great;
  Ref<GameObject> WinPrefab;
  Ref<GameObject> Splash;
  ClipRef AnimalSound;

  static constexpr float kLiftScale = 1.1f;
  static constexpr float kTolerance = 1.5f;

  void Start() override;
  void Update() override;
  void OnMouseDown() override;
  void OnMouseUp() override;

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
