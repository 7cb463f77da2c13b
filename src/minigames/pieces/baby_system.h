// A mom-and-baby piece: a baby dragged to its mother; both jump, the baby settles beside her, its name
// is spoken and its own sound follows. A missed baby hops back to normal first, then returns.
#pragma once
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/routine.h"

namespace Kinnoli {

class BabySystem : public Component {
 public:
  Ref<SceneObject> correctForm;  ///< the mother: the drop target
  Ref<SceneObject> CorrectBaby;  ///< the baby's resting place beside her
  bool moving = false;
  bool finish = false;
  float startPosX = 0, startPosY = 0;
  Vec3 resetPosition{};
  Ref<AudioSource> Great;
  int AnimalNameClipNumber = 0;
  ClipRef AnimalSound;
  Ref<Camera> cam;

  static constexpr float kLiftScale = 1.1f;
  static constexpr float kTolerance = 2.0f;

  void OnBegin() override;
  void OnFrame() override;
  void OnPress() override;
  void OnRelease() override;

  void PlayAnimalName();
  void Jump();
  void JumpTrue();
  void BackToPosition();

 private:
  void CorrectDrop();
  void WrongDrop();
  void SetOrders(int sprite, int trail);
  Routine PlayGreat();
};

}  // namespace Kinnoli
