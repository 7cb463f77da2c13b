// SPDX-License-Identifier: GPL-3.0-or-later
// A feeding piece: the food the animal thinks of, dragged to its picture in the bubble or onto the plate;
// the bubble clears and the food settles on the plate.
#pragma once
#include <string>

#include "minigames/pieces/draggable.h"
#include "platform/core/routine.h"

namespace Kinnoli {

class WinFeeding;

class FeedingSystem : public DraggablePiece {
 public:
  FeedingSystem() : DraggablePiece(kLiftScale) {}
  Ref<SceneObject> Plate;  ///< a second drop area, and where the food ends up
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
  void OnLifted() override;
  void OnDropped() override;

  /// The handler's request: the animal's sound on the piece's own audio source.
  void PlayAnimalNameAndSound();
  void ThinkBubbleHide();
  void MoveToPlate();

 private:
  Ref<WinFeeding> handler_;  // the win handler, held from the first counted drop
  bool OnThoughtOrPlate() const;
  void CorrectDrop();
  void SetRestingOrders();
  Routine PlayGreat();
  Routine AnimalNameAndSound();
};

}  // namespace Kinnoli
