// SPDX-License-Identifier: GPL-3.0-or-later
// A jigsaw piece: one cut of the picture, dragged with a soft lag onto its slot "s" + its own name.
#pragma once
#include "minigames/pieces/draggable.h"
#include "platform/core/routine.h"

namespace Kinnoli {

/// Its slot (`correctForm`) and the burst "Stars" are found by name when the scene starts.
class JigsawSystem : public DraggablePiece {
 public:
  JigsawSystem() : DraggablePiece(kLiftScale) {}
  // Designer fields.
  ClipRef animalSound;
  int animalNameClipNumber = 0;

  static constexpr float kLiftScale = 1.1f;
  static constexpr float kTolerance = 1.2f;
  static constexpr float kFollow = 0.5f;  ///< share of the gap to the finger closed each frame
  static constexpr int kLiftedOrder = 15, kLiftedTrailOrder = 14;
  static constexpr int kPlacedOrder = 9, kPlacedTrailOrder = 8;
  static constexpr int kDroppedOrder = 14, kDroppedTrailOrder = 13;

  void OnBegin() override;
  void OnFrame() override {}  ///< no direct follow: it trails the finger in OnLateFrame
  void OnLateFrame() override;
  void OnLifted() override;
  void OnDropped() override;

  /// The handler's request at the end of a picture: the name, and a second later the sound.
  void PlayAnimalNameAndSound();
  /// Says the name through "TransportName" where the scene has it, else "AnimalName(Clone)".
  void PlayAnimalName();

 private:
  void CorrectDrop();
  Routine AnimalNameAndSound();

  Ref<AudioSource> soundName;
  Ref<SceneObject> stars;
};

}  // namespace Kinnoli
