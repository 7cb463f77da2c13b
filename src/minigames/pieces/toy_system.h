// A toys-pick piece: the toy a child asks for, dragged to its place by the child; the snap starts right
// after the release. A missed toy stays drawn on top for two seconds, through its whole return.
#pragma once
#include "platform/object.h"
#include "platform/routine.h"

namespace Kinnoli {

class ToySystem : public Component {
 public:
  Ref<SceneObject> correctForm;  ///< its place by the child who wants it
  bool moving = false;
  bool finish = false;
  Ref<SceneObject> PoofExplosionStars;
  float startPosX = 0, startPosY = 0;
  Vec3 resetPosition{};

  static constexpr float kLiftScale = 1.5f;
  static constexpr float kTolerance = 4.0f;

  void OnBegin() override;
  void OnFrame() override;
  void OnPress() override;
  void OnRelease() override;

  void MoveToCorrectForm();
  void BackToPosition();
  void SortOrder();

 private:
  Routine BoatHonk(float seconds);
  Routine PlayGreat();
};

}  // namespace Kinnoli
