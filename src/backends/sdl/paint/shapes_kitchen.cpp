// SPDX-License-Identifier: GPL-3.0-or-later
// Kitchen and toys: the cooking pot with its inside and water, the plate and the toy box.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "backends/sdl/paint/canvas.h"
#include "backends/sdl/paint/shapes.h"

namespace Kinnoli::Sdl::Paint {

// The cooking pot seen from the front: a round body with a rolled rim and two handles.
void DrawPot(Canvas& c, Color tint) {
  float u = c.unit();
  Vec2 half{0.8f * c.hw, 0.62f * c.hh};
  auto body = [&](Vec2 p) {
    float top = 0.5f * c.hh;
    float d = SdBox(p, {0, -0.12f * c.hh}, half, 0.35f * half.y);
    return std::max(d, p.y - top);
  };
  auto handles = [&](Vec2 p) {
    float d = 1e9f;
    for (float side : {-1.0f, 1.0f})
      d = std::min(d, SdBox(p, {side * 0.88f * c.hw, 0.22f * c.hh}, {0.1f * c.hw, 0.07f * c.hh}, 0.06f * c.hh));
    return d;
  };
  c.Shadow(body, 0.05f * u, 0.1f * u);
  c.Fill([&](Vec2 p) { return handles(p) - 0.02f * u; }, Darker(tint, 0.45f));
  c.Fill(handles, Darker(tint, 0.25f));
  c.Fill([&](Vec2 p) { return body(p) - 0.03f * u; }, Darker(tint, 0.4f));
  c.Fill(body, Vertical(Darker(tint, 0.2f), Lighter(tint, 0.25f), c.hh));
  auto rim = [&](Vec2 p) { return SdBox(p, {0, 0.5f * c.hh}, {0.86f * c.hw, 0.09f * c.hh}, 0.09f * c.hh); };
  c.Fill([&](Vec2 p) { return rim(p) - 0.02f * u; }, Darker(tint, 0.45f));
  c.Fill(rim, Vertical(Darker(tint, 0.1f), Lighter(tint, 0.4f), 0.1f * c.hh));
  c.Fill(
      [&](Vec2 p) {
        return std::max(body(p) + 0.08f * u, SdEllipse(p, {-0.45f * c.hw, 0.0f}, {0.1f * c.hw, 0.3f * c.hh}));
      },
      Color{1, 1, 1, 0.3f}, 0.06f * u);
}

// The dark inside of the pot behind its water, an open ellipse.
void DrawPotInside(Canvas& c, Color tint) {
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, 0}, {0.95f * c.hw, 0.85f * c.hh}); },
         Vertical(Darker(tint, 0.55f), Darker(tint, 0.25f), c.hh));
}

// Water seen from above and in front: a lighter surface with a few ripples.
void DrawPotWater(Canvas& c, Color tint) {
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, 0}, {0.96f * c.hw, 0.9f * c.hh}); },
         Vertical(Darker(tint, 0.15f), Lighter(tint, 0.35f), c.hh));
  for (float k : {0.35f, 0.65f})
    c.Fill([&](Vec2 p) { return std::fabs(SdEllipse(p, {0.1f * c.hw, 0}, {k * c.hw, k * 0.55f * c.hh})) - 0.03f * c.hh - 0.5f; },
           Color{1, 1, 1, 0.35f});
}

// An open toy box from the front: the back wall shows above the front panel, a painted band on it.
void DrawToyBox(Canvas& c, Color tint) {
  float u = c.unit();
  auto back = [&](Vec2 p) { return SdBox(p, {0, 0.1f * c.hh}, {0.9f * c.hw, 0.82f * c.hh}, 0.08f * c.hh); };
  auto front = [&](Vec2 p) { return SdBox(p, {0, -0.38f * c.hh}, {0.96f * c.hw, 0.55f * c.hh}, 0.14f * c.hh); };
  c.Shadow(front, 0.05f * u, 0.1f * u);
  c.Fill(back, Darker(tint, 0.45f));
  c.Fill([&](Vec2 p) { return back(p) + 0.05f * u; }, Darker(tint, 0.3f));
  c.Fill([&](Vec2 p) { return front(p) - 0.03f * u; }, Darker(tint, 0.4f));
  c.Fill(front, Vertical(Darker(tint, 0.1f), Lighter(tint, 0.25f), c.hh));
  c.Fill([&](Vec2 p) { return std::max(front(p) + 0.06f * u, std::fabs(p.y + 0.38f * c.hh) - 0.08f * c.hh); },
         WithAlpha(Lighter(tint, 0.55f), 0.8f));
}

// A round plate seen from a little above: rim, well and a shine.
void DrawPlate(Canvas& c, Color tint) {
  Vec2 r{0.94f * c.hw, 0.86f * c.hh};
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, -0.06f * c.hh}, r); }, Color{0.1f, 0.12f, 0.25f, 0.2f}, 0.08f * c.hh);
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, 0}, r); }, Darker(tint, 0.2f));
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, 0.02f * c.hh}, r * 0.96f); }, Lighter(tint, 0.35f));
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, 0.04f * c.hh}, r * 0.62f); }, Darker(tint, 0.06f));
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, 0.1f * c.hh}, r * 0.5f); }, tint);
  c.Fill([&](Vec2 p) { return SdEllipse(p, {-0.45f * c.hw, 0.35f * c.hh}, {0.18f * c.hw, 0.1f * c.hh}); },
         Color{1, 1, 1, 0.5f}, 0.05f * c.hh + 1);
}

}  // namespace Kinnoli::Sdl::Paint
