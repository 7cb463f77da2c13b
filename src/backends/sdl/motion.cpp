// SPDX-License-Identifier: GPL-3.0-or-later
#include "backends/sdl/motion.h"

#include <cmath>
#include <numbers>

namespace Kinnoli::Sdl {

// Turns a trigger motion and the game time into an offset, scale and rotation, then moves points
// through them. PoseOf works out the progress, PoseAt shapes the curve, and ApplyPose scales,
// rotates and shifts, in that order.
MotionPose PoseAt(const Motion& motion, float progress) {
  const float p = Clamp01(progress);
  const float pi = std::numbers::pi_v<float>;
  const float bump = std::sin(pi * p);  // 0 at both ends, 1 half way: every motion ends where it began
  const float a = motion.amount;
  MotionPose pose;
  switch (motion.kind) {
    case Motion::Kind::Hop: pose.offset.y = a * bump; break;
    // Three full swings that fade out linearly, so it ends at rest without the bump.
    case Motion::Kind::Shake: pose.offset.x = a * std::sin(p * 6 * pi) * (1 - p); break;
    case Motion::Kind::Squash: pose.scale = {1 + a / 2 * bump, 1 - a * bump}; break;
    case Motion::Kind::Wink:
    case Motion::Kind::Pulse: pose.scale = {1 + a * bump, 1 + a * bump}; break;
    case Motion::Kind::Spin: pose.rotation = (a < 0 ? 360.0f : -360.0f) * p; break;
  }
  return pose;
}

MotionPose PoseOf(const AnimationController& animator, double now) {
  const Motion* m = animator.current();
  // A zero duration must stop here, before the division below.
  if (!m || m->duration <= 0) return {};
  return PoseAt(*m, static_cast<float>((now - animator.currentStartedAt()) / m->duration));
}

Vec2 ApplyPose(const MotionPose& pose, Vec2 pivot, Vec2 p) {
  float x = (p.x - pivot.x) * pose.scale.x, y = (p.y - pivot.y) * pose.scale.y;
  if (pose.rotation != 0) {
    float r = pose.rotation * kDegToRad, c = std::cos(r), s = std::sin(r);
    // The new x waits in rx because the y line still needs the old one.
    float rx = c * x - s * y;
    y = s * x + c * y;
    x = rx;
  }
  return {pivot.x + pose.offset.x + x, pivot.y + pose.offset.y + y};
}

}  // namespace Kinnoli::Sdl
