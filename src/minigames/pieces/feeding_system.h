// A feeding piece: the food the animal thinks of, dragged to its picture in the bubble or onto the plate;
// the bubble clears and the food settles on the plate.
#pragma once
#include <string>

#include "platform/audio.h"
#include "platform/routine.h"

namespace Kinnoli {

class FeedingSystem : public Component {
 public:
  Ref<SceneObject> correctForm;
  Ref<SceneObject> Plate;
  bool moving = false;
  bool finish = false;
  float startPosX = 0, startPosY = 0;
  Vec3 resetPosition{};
  Ref<AudioSource> SoundName;
  ClipRef AnimalSound;
  std::string ShadowOfFood;
  Ref<SceneObject> WinPrefab;
  Ref<SceneObject> Stars;

  static constexpr float kLiftScale = 1.1f;
  static constexpr float kTolerance = 1.2f;
  static constexpr int kLiftedOrder = 10;
  static constexpr int kRestingOrder = 9, kRestingTrailOrder = 8;

  void OnBegin() override;
  void OnFrame() override;
  void OnPress() override;
  void OnRelease() override;

  /// The handler's request: the animal's sound on the piece's own audio source.
  void PlayAnimalNameAndSound();
  void ThinkBubbleHide();
  void MoveToPlate();
  void BackToPosition();

 private:
  bool IsCorrectDrop() const;
  void CorrectDrop();
  void WrongDrop();
  void SetRestingOrders();
  Routine PlayGreat();
  Routine AnimalNameAndSound();
};

}  // namespace Kinnoli
