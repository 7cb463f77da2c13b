// SPDX-License-Identifier: GPL-3.0-or-later
// Figures and plain shapes: the face parts (head, eyes, smile) and the shapes of the shape games
// (circle, square, star, heart, polygons, moon), the rounded tile included.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "backends/sdl/paint/canvas.h"
#include "backends/sdl/paint/shapes.h"

namespace Kinnoli::Sdl::Paint {

namespace {

// Builds the face parts and game shapes from distance functions that are negative inside an
// outline, so one shape can be grown, shrunk or combined by arithmetic on its distance. The face
// parts are painted straight onto the canvas with Fill, later layers covering earlier ones, while
// the game shapes each hand a single outline to Badge for painting. Sizes come from the canvas
// half extents or its unit, so nothing is measured in fixed pixels. Where a polygon has rounded
// corners, its points are first pulled in by a margin and the same margin is then taken off the
// distance, which keeps the intended size.
void DrawStroke(Canvas& c, const std::vector<Vec2>& pts, float radius, Color tint) {
  const Box box = BoxAround(pts, radius);
  // Taking the radius off the distance to the bare line turns it into a band twice that wide with
  // round ends and joints.
  c.Fill([&](Vec2 p) { return SdPolyline(p, pts) - radius; }, tint, 1, box.lo, box.hi);
}

// The corners of a regular polygon of `sides` sides round `centre`, the first at `startDeg`.
std::vector<Vec2> RegularPolygon(int sides, float radius, float startDeg, Vec2 centre) {
  std::vector<Vec2> v;
  for (int i = 0; i < sides; ++i) {
    // Five sides from 90 degrees give corners at 90, 162, 234, 306 and 378. With zero sides the
    // loop never runs, so nothing is divided by zero and the list stays empty.
    float a = (startDeg + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * kDegToRad;
    v.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return v;
}

}  // namespace

void DrawHead(Canvas& c, Color tint) {
  float u = c.unit(), r = 0.9f * u;
  auto face = [&](Vec2 p) { return SdCircle(p, {0, 0}, r); };
  c.Shadow(face, 0.04f * u, 0.08f * u, 0.15f);
  // The grown, darker disc goes down first, so that only a ring 0.03 units wide stays visible as
  // the outline once the face covers it.
  c.Fill([&](Vec2 p) { return face(p) - 0.03f * u; }, Darker(tint, 0.28f));
  Vec2 light{-0.3f * r, 0.35f * r};
  // Shading runs from the light spot at the upper left. The far edge lies about 1.46 r from it, so
  // dividing by 1.4 r brings the darker end of the mix to roughly that edge.
  c.Fill(face, [&](Vec2 p) { return Mix(Lighter(tint, 0.3f), Darker(tint, 0.07f), Len(p - light) / (1.4f * r)); });
  for (float side : {-1.0f, 1.0f}) {
    const Vec2 cheek{side * 0.58f * r, -0.22f * r}, half{0.2f * r, 0.13f * r};
    c.Fill([&](Vec2 p) { return SdEllipse(p, cheek, half); }, Color{1, 0.45f, 0.5f, 0.35f}, 0.1f * r, cheek - half,
           cheek + half);
  }
  // A little curl of hair on top.
  std::vector<Vec2> curl = ArcPoints({0.06f * r, 0.9f * r}, {0.13f * r, 0.12f * r}, 200, -80, 14);
  const Box around = BoxAround(curl, 0.045f * r);
  c.Fill([&](Vec2 p) { return SdPolyline(p, curl) - 0.045f * r; }, Darker(tint, 0.4f), 1, around.lo, around.hi);
}

void DrawEye(Canvas& c, Color tint) {
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, 0}, {0.9f * c.hw, 0.92f * c.hh}); }, tint);
  c.Fill(
      [&](Vec2 p) {
        // The smaller half extent sets the radius, so the highlight stays a circle that fits in a
        // narrow eye.
        return SdCircle(p, {0.28f * c.hw, 0.34f * c.hh}, 0.28f * std::min(c.hw, c.hh));
      },
      Color{1, 1, 1, 0.95f});
}

void DrawEyeWink(Canvas& c, Color tint) {
  // The arc's centre lies below the middle and only its upper half is used: the arch peaks at -0.6
  // + 1.05 = 0.45 of the half height, before the stroke's thickness.
  DrawStroke(c, ArcPoints({0, -0.6f * c.hh}, {0.7f * c.hw, 1.05f * c.hh}, 5, 175, 24), 0.26f * c.hh, tint);
}

void DrawSmile(Canvas& c, Color tint) {
  // Angles 190 to 350 take the lower half of the ellipse, so the mouth's ends are higher than its
  // middle.
  DrawStroke(c, ArcPoints({0, 0.42f * c.hh}, {0.75f * c.hw, 1.0f * c.hh}, 190, 350, 28), 0.2f * c.hh, tint);
}

void DrawCircle(Canvas& c, Color tint) {
  Badge(
      c,
      [&](Vec2 p) {
        return SdCircle(p, {0, 0.02f * c.unit()}, 0.84f * c.unit());
      },
      tint);
}

void DrawSquare(Canvas& c, Color tint) {
  float s = 0.84f * c.unit();
  Badge(
      c,
      [&](Vec2 p) {
        return SdBox(p, {0, 0.02f * c.unit()}, {s, s}, 0.14f * s);
      },
      tint);
}

void DrawRoundedRect(Canvas& c, Color tint) {
  float u = c.unit();
  Vec2 half{c.hw - 0.12f * u, c.hh - 0.12f * u};
  Badge(
      c,
      [&](Vec2 p) {
        return SdBox(p, {0, 0.02f * u}, half, 0.35f * std::min(half.x, half.y));
      },
      tint);
}

void DrawTriangle(Canvas& c, Color tint) {
  float u = c.unit(), k = 0.06f * u;
  std::vector<Vec2> v{
      {0, 0.8f * c.hh - k}, {-0.84f * c.hw + k, -0.72f * c.hh + k}, {0.84f * c.hw - k, -0.72f * c.hh + k}};
  Badge(
      c, [&](Vec2 p) { return SdPolygon(p, v) - k; }, tint);
}

void DrawStar(Canvas& c, Color tint) {
  float u = c.unit(), k = 0.05f * u;
  std::vector<Vec2> v;
  for (int i = 0; i < 10; ++i) {
    // Even points are tips and odd ones notches: 0.83 and 0.35 units after the margin. Steps of 36
    // degrees from 90 put the first tip straight up.
    float rad = (i % 2 == 0 ? 0.88f : 0.4f) * u - k;
    float a = (90 + 36 * static_cast<float>(i)) * kDegToRad;
    v.push_back({rad * std::cos(a), rad * std::sin(a) - 0.04f * u});
  }
  Badge(
      c, [&](Vec2 p) { return SdPolygon(p, v) - k; }, tint);
}

void DrawHeart(Canvas& c, Color tint) {
  float u = c.unit();
  std::vector<Vec2> v;
  for (int i = 0; i < 64; ++i) {
    float t = 2 * kPi * static_cast<float>(i) / 64;
    float x = 16 * std::pow(std::sin(t), 3.0f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The curve's y runs from -17 at the tip to about 12 at the lobes. Adding 2.5 centres it at
    // about 14.5 either way, and the divisors then scale it to fit within 0.88 units.
    v.push_back({x / 17 * 0.88f * u, (y + 2.5f) / 16 * 0.88f * u});
  }
  Badge(
      c, [&](Vec2 p) { return SdPolygon(p, v); }, tint);
}

void DrawDiamond(Canvas& c, Color tint) {
  float k = 0.06f * c.unit();
  std::vector<Vec2> v{{0, 0.9f * c.hh - k}, {0.8f * c.hw - k, 0}, {0, -0.9f * c.hh + k}, {-0.8f * c.hw + k, 0}};
  Badge(c, [&](Vec2 p) { return SdPolygon(p, v) - k; }, tint);
}

void DrawOval(Canvas& c, Color tint) {
  Badge(c, [&](Vec2 p) { return SdEllipse(p, {0, 0.02f * c.hh}, {0.9f * c.hw, 0.62f * c.hh}); }, tint);
}

void DrawPentagon(Canvas& c, Color tint) {
  float u = c.unit(), k = 0.06f * u;
  // With a corner on top, the points reach 0.84 units up but only 0.68 down. The small downward
  // shift evens this out to 0.78 and 0.74.
  std::vector<Vec2> v = RegularPolygon(5, 0.9f * u - k, 90, {0, -0.06f * u});
  Badge(c, [&](Vec2 p) { return SdPolygon(p, v) - k; }, tint);
}

void DrawHexagon(Canvas& c, Color tint) {
  float u = c.unit(), k = 0.06f * u;
  std::vector<Vec2> v = RegularPolygon(6, 0.88f * u - k, 90, {0, 0});
  Badge(c, [&](Vec2 p) { return SdPolygon(p, v) - k; }, tint);
}

void DrawMoon(Canvas& c, Color tint) {
  float u = c.unit();
  Badge(
      c,
      [&](Vec2 p) {
        // The larger of one distance and the negated other cuts the second circle out of the
        // first. The cut passes the rim at the upper right and leaves a crescent about 0.63 units
        // thick at the lower left.
        return std::max(SdCircle(p, {0, 0}, 0.86f * u), -SdCircle(p, {0.42f * u, 0.22f * u}, 0.7f * u));
      },
      tint);
}

}  // namespace Kinnoli::Sdl::Paint
