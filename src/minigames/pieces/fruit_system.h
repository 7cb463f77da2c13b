// A fruit-basket piece: a grown fruit dragged into its hole in the basket (or onto its picture in the
// basket's bubble); it flies to the hole, jumps and settles at the handler's WinOrder.
#pragma once
#include "platform/object.h"
#include "platform/routine.h"

namespace Kinnoli {

class FruitSystem : public Component {
 public:
  Ref<SceneObject> correctForm;  ///< its hole in the basket
  Ref<SceneObject> FruitBubble;  ///< its picture in the basket's bubble: a second drop area
  bool moving = false;
  bool finish = false;
  Ref<SceneObject> PoofExplosionStars;
  float startPosX = 0, startPosY = 0;
  Vec3 resetPosition{};

  static constexpr float kLiftScale = 1.5f;
  static constexpr float kTolerance = 3.0f;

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
