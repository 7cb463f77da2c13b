// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers the scene renderer's files share: colour bytes, easing, turns and the dot picture.
#pragma once
#include <SDL_stdinc.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/math.h"

namespace Kinnoli::Sdl::Drawing {

inline constexpr float kPi = std::numbers::pi_v<float>;
/// A round dot: trail ribbons, line joints and smoke puffs.
inline const std::string kDot = "shape:dot";

inline Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); }
inline Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
inline float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
inline Vec2 Rotate(Vec2 p, float degrees) {
  float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

}  // namespace Kinnoli::Sdl::Drawing
