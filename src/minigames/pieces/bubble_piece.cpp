// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/pieces/bubble_piece.h"

#include "app/wait_system.h"
#include "platform/core/time.h"

namespace Kinnoli {

namespace {
// Gives a piece its bubble, its idle hand guide and its sinking into the water. CookingSystem, for
// one, feeds GuideWhenIdle from its frame step and ends a drop in MissBackToBubble or LandInWater.
// `scaleZ_` is the z written whenever the piece, bubble or hand returns to full size, so the drop
// steps and the guide must pass it on.
constexpr float kWaterFullY = 6.7f;
constexpr float kSinkDepth = 15;
}  // namespace

void BubblePiece::GuideWhenIdle(bool armed) {
  if (!armed || Input::PointerPressed(0)) {
    timeCount = 0;
    return;
  }
  timeCount += Clock::frameDelta();
  if (timeCount <= maxIdleTime) return;
  StartRoutine(HandGuideMove(Hand, Ref<SceneObject>(&owner()), correctForm, scaleZ_));
  // Starting again from zero makes the guide repeat while nobody presses; at the default 5 s, a
  // run of 3.1 s is over before the next begins.
  timeCount = 0;
}

void BubblePiece::DisableHandGuide() {
  if (Hand) Tween::Scale(Hand.Get(), {0, 0, 0}, 0, Ease::Smooth);
}

void BubblePiece::OnLifted() {
  SetSpriteOrder(liftedOrder_);
  if (Bubble) Tween::Scale(Bubble.Get(), {0, 0, 0}, 0.2f, Ease::Smooth);
  DisableHandGuide();
}

void BubblePiece::MissBackToBubble() {
  WrongDrop(scaleZ_);
  // WrongDrop starts the return at 0.5 s and it lasts 0.5 s, so order 8 arrives as the piece gets
  // home, while the bubble grows during the move.
  WaitSystem::Wait(this, 1, [this] { FalsePose(); });
  WaitSystem::Wait(this, 0.5f, [this] { BubbleInflate(); });
}

void BubblePiece::LandInWater() {
  LandFinish("HarvestJump", 0.5f, scaleZ_);
  if (SceneObject* first = owner().GetChild(0)) Tween::Scale(first, {1, 1, scaleZ_}, 0.2f, Ease::Smooth);
  // The 1 s wait lets the glide from LandStart end before WaterFill moves the piece's y. Without
  // `Water` the piece does not sink either.
  if (Water) WaitSystem::Wait(this, 1, [this] { WaterFill(); });
}

void BubblePiece::WaterFill() {
  if (Water) Tween::LocalMoveAxis(Water.Get(), Axis::Y, kWaterFullY, 1, Ease::Smooth);
  Tween::LocalMoveAxis(&owner(), Axis::Y, transform().position().y - kSinkDepth, 2, Ease::Smooth);
}

void BubblePiece::FalsePose() { SetSpriteOrder(8); }

void BubblePiece::BubbleInflate() {
  if (Bubble) Tween::Scale(Bubble.Get(), {1, 1, scaleZ_}, 0.2f, Ease::Smooth);
}

Routine HandGuideMove(Ref<SceneObject> hand, Ref<SceneObject> piece, Ref<SceneObject> target, float scaleZ) {
  if (!hand) co_return;
  Tween::Scale(hand.Get(), {0, 0, 0}, 0.2f, Ease::Smooth);
  co_await Wait(0.5);
  // The handles are tested again after a wait, because the objects may be gone by then.
  if (!hand || !piece) co_return;
  Tween::Scale(hand.Get(), {1, 1, scaleZ}, 0.3f, Ease::Smooth);
  const Vec3 from = piece->transform.localPosition;
  hand->transform.localPosition = {from.x + 1, from.y - 1, 0};
  co_await Wait(0.5);
  if (!hand || !target) co_return;
  const Vec3 to = target->transform.localPosition;
  Tween::LocalMove(hand.Get(), {to.x + 1, to.y - 2, 0}, 1.5f, Ease::Smooth);
  co_await Wait(2.1);
}

}  // namespace Kinnoli
