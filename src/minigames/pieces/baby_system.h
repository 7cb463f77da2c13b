// SPDX-License-Identifier: GPL-3.0-or-later
// A mom-and-baby piece: a baby dragged to its mother; both jump, the baby settles beside her, its name
// is spoken and its own sound follows. A missed baby hops back to normal first, then returns.
#pragma once
#include "minigames/pieces/draggable.h"
#include "platform/core/routine.h"

namespace Kinnoli {

class WinBaby;

/// `correctForm` is the mother: the drop is tested against her, the baby settles at `CorrectBaby`.
class BabySystem : public DraggablePiece {
 public:
  BabySystem() : DraggablePiece(kLiftScale) {}
  Ref<SceneObject> CorrectBaby;  ///< the baby's resting place beside her
  Ref<AudioSource> Great;
  int AnimalNameClipNumber = 0;
  ClipRef AnimalSound;
  Ref<Camera> cam;

  static constexpr float kLiftScale = 1.1f;
  static constexpr float kTolerance = 2.0f;

  void OnBegin() override;
  void OnLifted() override;
  void OnDropped() override;

  void PlayAnimalName();
  /// "JumpDown" and white again: what clears a miss's tint at 0.5 s.
  void Jump();
  /// "Jump" on the baby and on the mother.
  void JumpTrue();
  /// Home in 0.5 s, smooth; the colour was already restored by Jump.
  void BackToPosition() override;

 private:
  Ref<WinBaby> handler_;  // the win handler, held from the first counted drop
  void CorrectDrop();
  void MissedDrop();
  Routine PlayGreat();
};

}  // namespace Kinnoli
