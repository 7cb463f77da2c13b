// SPDX-License-Identifier: GPL-3.0-or-later
// The good-night scene: night sky, moon glow, hill, the sleeping bear and its blanket.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "backends/sdl/paint/canvas.h"
#include "backends/sdl/paint/shapes.h"

namespace Kinnoli::Sdl::Paint {

// ---- the good-night scene

// Deep blue above, a violet glow at the horizon, and faint far stars.
void DrawNightSky(Canvas& c, Color tint) {
  const Color top = Tinted({0.06f, 0.08f, 0.24f, 1}, tint), low = Tinted({0.3f, 0.24f, 0.5f, 1}, tint);
  c.Fill([](Vec2) { return -1e9f; }, Vertical(low, top, c.hh));
  const float H = static_cast<float>(c.height());
  for (int i = 0; i < 70; ++i) {
    std::uint32_t h = Hash("night" + std::to_string(i));
    float x = (static_cast<float>(h % 1000) / 1000 - 0.5f) * 2 * c.hw;
    float y = (0.1f + static_cast<float>((h >> 10) % 1000) / 1000 * 0.9f) * c.hh;
    float r = (0.0015f + static_cast<float>((h >> 20) % 100) / 100 * 0.002f) * H + 0.4f;
    float a = 0.25f + static_cast<float>((h >> 27) % 8) / 16;
    c.Fill([&](Vec2 p) { return SdCircle(p, {x, y}, r); }, Color{1, 0.97f, 0.85f, a}, 1.2f,
           {x - r - 2, y - r - 2}, {x + r + 2, y + r + 2});
  }
}

// A soft light fading out from the middle (the moon's halo).
void DrawGlow(Canvas& c, Color tint) {
  const float r = c.unit();
  c.Fill([&](Vec2 p) { return SdCircle(p, {0, 0}, r); },
         [&](Vec2 p) {
           float k = 1 - std::min(1.0f, Len(p) / r);
           return WithAlpha(tint, tint.a * k * k);
         });
}

// A soft rounded hill filling the bottom, lit from above by the moon.
void DrawNightHill(Canvas& c, Color tint) {
  auto top = [&](float x) { return c.hh * (0.75f - 0.55f * (x / c.hw) * (x / c.hw)); };
  auto hill = [&](Vec2 p) { return p.y - top(p.x); };
  c.Fill(hill, Vertical(Darker(tint, 0.45f), Lighter(tint, 0.12f), c.hh), 1.5f);
  c.Fill([&](Vec2 p) { return std::max(hill(p), top(p.x) - 0.06f * c.hh - p.y); }, WithAlpha(Lighter(tint, 0.4f), 0.5f), 2);
}

// A bear's head asleep on its pillow: closed eyes, rosy cheeks, a small smile.
void DrawSleepingBear(Canvas& c, Color tint) {
  const float u = c.unit();
  const Color fur = Tinted({0.62f, 0.42f, 0.26f, 1}, tint), light = Lighter(fur, 0.45f), ink{0.22f, 0.13f, 0.1f, 1};
  auto head = [&](Vec2 p) {
    float d = SdEllipse(p, {0, -0.08f * u}, {0.7f * u, 0.62f * u});
    d = std::min(d, SdCircle(p, {-0.56f * u, 0.5f * u}, 0.24f * u));
    return std::min(d, SdCircle(p, {0.56f * u, 0.5f * u}, 0.24f * u));
  };
  c.Shadow(head, 0.04f * u, 0.08f * u);
  c.Fill([&](Vec2 p) { return head(p) - 0.03f * u; }, Darker(fur, 0.35f));
  c.Fill(head, Vertical(Darker(fur, 0.1f), Lighter(fur, 0.15f), c.hh));
  for (float side : {-1.0f, 1.0f})
    c.Fill([&](Vec2 p) { return SdCircle(p, {side * 0.56f * u, 0.5f * u}, 0.12f * u); }, light);
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, -0.3f * u}, {0.3f * u, 0.22f * u}); }, light);
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, -0.2f * u}, {0.11f * u, 0.075f * u}); }, ink);
  // Closed eyes: lids curving down, and a gentle smile under the nose.
  for (float side : {-1.0f, 1.0f}) {
    std::vector<Vec2> lid = ArcPoints({side * 0.28f * u, 0.06f * u}, {0.12f * u, 0.08f * u}, 200, 340, 12);
    c.Fill([&](Vec2 p) { return SdPolyline(p, lid) - 0.025f * u; }, ink, 1.2f);
    c.Fill([&](Vec2 p) { return SdEllipse(p, {side * 0.42f * u, -0.16f * u}, {0.11f * u, 0.07f * u}); },
           Color{1, 0.45f, 0.5f, 0.45f}, 0.05f * u);
  }
  std::vector<Vec2> smile = ArcPoints({0, -0.33f * u}, {0.08f * u, 0.06f * u}, 200, 340, 10);
  c.Fill([&](Vec2 p) { return SdPolyline(p, smile) - 0.015f * u; }, ink, 1.2f);
}

// A quilt with a scalloped top hem and polka dots.
void DrawBlanket(Canvas& c, Color tint) {
  const float u = c.unit();
  const Color cloth = Tinted({0.55f, 0.62f, 0.95f, 1}, tint);
  const float hem = c.hh - 0.3f * u, bump = 0.18f * u;
  auto quilt = [&](Vec2 p) {
    float scallop = hem - bump * 0.5f * (1 - std::cos(2 * kPi * p.x / (1.1f * u)));
    float d = std::max(p.y - scallop, SdBox(p, {0, -0.05f * c.hh}, {c.hw - 0.1f * u, c.hh}, 0.3f * u));
    return d;
  };
  c.Shadow(quilt, 0.05f * u, 0.1f * u, 0.3f);
  c.Fill(quilt, Vertical(Darker(cloth, 0.2f), Lighter(cloth, 0.15f), c.hh), 1.5f);
  for (int i = 0; i < 24; ++i) {
    std::uint32_t h = Hash("quilt" + std::to_string(i));
    Vec2 o{(static_cast<float>(h % 1000) / 1000 - 0.5f) * 1.8f * c.hw,
           (static_cast<float>((h >> 10) % 1000) / 1000 - 0.55f) * 1.4f * c.hh};
    float r = 0.07f * u;
    c.Fill([&](Vec2 p) { return std::max(SdCircle(p, o, r), quilt(p) + 0.05f * u); }, Color{1, 1, 1, 0.55f}, 1.2f,
           o - Vec2{r + 2, r + 2}, o + Vec2{r + 2, r + 2});
  }
  c.Fill([&](Vec2 p) { return std::max(quilt(p), hem - 0.14f * u - bump - p.y); }, WithAlpha(Lighter(cloth, 0.5f), 0.6f));
}

}  // namespace Kinnoli::Sdl::Paint
