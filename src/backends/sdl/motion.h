// SPDX-License-Identifier: GPL-3.0-or-later
// Trigger motions (hop, shake, squash...) as draw-time offsets: the game's transforms are never touched.
#pragma once
#include "platform/core/animation.h"
#include "platform/core/math.h"

namespace Kinnoli::Sdl {

/// How a running motion moves its object and children this frame, about the object's own position.
struct MotionPose {
  Vec2 offset{};       ///< world units
  Vec2 scale{1, 1};    ///< ratio, world axes
  float rotation = 0;  ///< degrees, counter-clockwise
  bool identity() const { return offset == Vec2{} && scale == Vec2{1, 1} && rotation == 0; }
};

/// The pose of `motion` at `progress` 0..1 (clamped). Spin turns once; a negative amount turns the other way.
MotionPose PoseAt(const Motion& motion, float progress);

/// The pose of the animator's running motion at game time `now`, identity when none runs.
MotionPose PoseOf(const AnimationController& animator, double now);

/// Moves a world point through a pose about `pivot` (the animated object's undisturbed position).
Vec2 ApplyPose(const MotionPose& pose, Vec2 pivot, Vec2 p);

}  // namespace Kinnoli::Sdl
