// SPDX-License-Identifier: GPL-3.0-or-later
// A drag-and-drop piece: an animal dragged onto its silhouette in its habitat; it says its name, makes its
// sound, and jumps while its shadow answers.
#pragma once
#include "minigames/pieces/draggable.h"
#include "platform/core/routine.h"

namespace Kinnoli {

class WinScript;

class MoveSystem : public DraggablePiece {
 public:
  MoveSystem() : DraggablePiece(kLiftScale) {}
  Ref<SceneObject> AnimalShadow;  ///< its controller (on it or below) takes the trigger "Shadow"
  Ref<AudioSource> Great;
  int AnimalNameClipNumber = 0;   ///< the name's phrase number on "AnimalName(Clone)"
  ClipRef AnimalSound;
  Ref<SceneObject> WinPrefab;
  Ref<SceneObject> Stars;
  Ref<SceneObject> PopSFX;
  Ref<SceneObject> OoSFX;
  Ref<SceneObject> GreatObj;
  Ref<SceneObject> AnimalNameObj;

  static constexpr float kLiftScale = 1.1f;
  static constexpr float kTolerance = 1.2f;

  void OnBegin() override;
  void OnLifted() override;
  void OnDropped() override;

  void PlayAnimalName();
  void Jump();

 private:
  Ref<WinScript> handler_;  // the win handler, held from the first counted drop
  Routine PlayGreat();
  Routine BeforeJump(float seconds);
  static void PlaySource(const Ref<SceneObject>& o);
};

}  // namespace Kinnoli
