// A tractor piece: a ripe vegetable dragged onto its place on the tractor's cart; it jumps and settles at
// the handler's WinOrder, so each batch lies on the one before.
#pragma once
#include "platform/object.h"
#include "platform/routine.h"

namespace Kinnoli {

class TractorSystem : public Component {
 public:
  Ref<SceneObject> correctForm;  ///< its place on the cart
  bool moving = false;
  bool finish = false;
  Ref<SceneObject> PoofExplosionStars;
  float startPosX = 0, startPosY = 0;
  Vec3 resetPosition{};

  static constexpr float kLiftScale = 1.1f;
  static constexpr float kTolerance = 1.2f;

  void OnBegin() override;
  void OnFrame() override;
  void OnPress() override;
  void OnRelease() override;

  void BackToPosition();
  void OrderBack();
  void HideTrailRenderer();

 private:
  Routine BoatHonk(float seconds);
  Routine PlayGreat();
};

}  // namespace Kinnoli
