// SPDX-License-Identifier: GPL-3.0-or-later
// What the cooking and pick-up pieces share: a piece waiting in its bubble, the idle hand guide that
// shows the way to the target, and the water that rises after a drop while the piece sinks.
#pragma once
#include "minigames/pieces/draggable.h"
#include "platform/core/routine.h"

namespace Kinnoli {

class BubblePiece : public DraggablePiece {
 public:
  Ref<SceneObject> Bubble;  ///< shrunk while the piece is held, back after a miss
  Ref<SceneObject> Water;  ///< optional: raised after a correct drop
  Ref<SceneObject> Hand;   ///< optional: the guiding hand
  float maxIdleTime = 5;   ///< seconds without a press before the guide runs
  float timeCount = 0;     ///< idle time so far
  int point = 0;           ///< the handler's count, as the game reads it

  static constexpr float kLiftScale = 1.1f;
  static constexpr float kTolerance = 2.0f;

  /// Hides the hand at once.
  void DisableHandGuide();
  /// The water to its full line (local y 6.7) in 1 s; the piece sinks to its world y minus 15 in 2 s.
  void WaterFill();
  void FalsePose();  ///< sprite order 8, a while after a miss
  void BubbleInflate();

 protected:
  /// `scaleZ`: the z that this game's scale tweens write (1 for cooking, 0 for pick-up); `liftedOrder`:
  /// the sprite order of a lifted piece.
  BubblePiece(float scaleZ, int liftedOrder) : DraggablePiece(kLiftScale), scaleZ_(scaleZ), liftedOrder_(liftedOrder) {}

  /// The idle count of this frame; `armed` false or any press starts it again. Runs the guide when due.
  void GuideWhenIdle(bool armed);
  /// After the lift: the lifted order, the bubble away, the hand hidden.
  void OnLifted() override;
  /// Wrong drop: the model's, then order 8 at 1 s and the bubble back at 0.5 s.
  void MissBackToBubble();
  /// Correct drop, after LandStart and the game's count: the model's LandFinish ("HarvestJump", the
  /// handler's order at 0.5 s), the first child scaled back too, and the water rising after 1 s.
  void LandInWater();

  float scaleZ_;
  int liftedOrder_;
};

/// The guide's run: the hand shrinks, grows again just right of and below `piece` and slides to just
/// right of and below `target`; 3.1 s in all. Hand, piece and target share one parent.
Routine HandGuideMove(Ref<SceneObject> hand, Ref<SceneObject> piece, Ref<SceneObject> target, float scaleZ);

}  // namespace Kinnoli
