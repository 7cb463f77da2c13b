// SPDX-License-Identifier: GPL-3.0-or-later
// A shapes piece: a coloured shape dragged into its outline on the sailing boat; it keeps its own colour,
// and the animal on board answers two seconds after each fit.
#pragma once
#include "minigames/pieces/draggable.h"
#include "platform/core/routine.h"

namespace Kinnoli {

class WinBoatShape;

class ShapeSystem : public DraggablePiece {
 public:
  ShapeSystem() : DraggablePiece(kLiftScale) {}
  Ref<SceneObject> Animal;  ///< the animal on the boat; an audio source on it or below holds its sound
  Ref<SceneObject> Stars;
  Ref<SceneObject> WinPrefab;
  Color CurrentColor = Color::White();  ///< the sprite's colour at scene start, restored after a miss
  Ref<SceneObject> boat;
  Ref<AudioSource> boatAudio;

  static constexpr float kLiftScale = 1.1f;
  static constexpr float kTolerance = 1.2f;

  void OnBegin() override;
  void OnLifted() override;
  void OnDropped() override;

  void BackToPosition() override;
  void Jump();
  void HideTrailRenderer() override;
  void ColorBack();

 private:
  Ref<WinBoatShape> handler_;  // the win handler, held from the first counted drop
  Routine BoatHonk(float seconds);
  Routine BeforeJump(float seconds);
};

}  // namespace Kinnoli
