// SPDX-License-Identifier: GPL-3.0-or-later
// A duck-boat piece: an animal dragged onto its silhouette on the boat; splash, jump, its own sound.
#pragma once
#include "minigames/pieces/draggable.h"
#include "platform/core/routine.h"

namespace Kinnoli {

class WinBoat;

class BoatSystem : public DraggablePiece {
 public:
  BoatSystem() : DraggablePiece(kLiftScale) {}
  Ref<AudioSource> Great;
  Ref<SceneObject> WinPrefab;
  Ref<SceneObject> Splash;
  ClipRef AnimalSound;

  static constexpr float kLiftScale = 1.1f;
  static constexpr float kTolerance = 1.5f;

  void OnBegin() override;
  void OnLifted() override;
  void OnDropped() override;

  void BackToPosition() override;
  void OrderBack() override;
  void HideTrailRenderer() override;
  void SortingDuckOrder();
  void Jump();

 private:
  Ref<WinBoat> handler_;  // the win handler, held from the first counted drop
  Routine PlayGreat();
  Routine BoatHonk(float seconds);
};

}  // namespace Kinnoli
