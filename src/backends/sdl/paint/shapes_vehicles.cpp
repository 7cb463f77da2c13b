// SPDX-License-Identifier: GPL-3.0-or-later
// Vehicles and roads: the duck boat's hull, its sails, and the street.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "backends/sdl/paint/canvas.h"
#include "backends/sdl/paint/shapes.h"

namespace Kinnoli::Sdl::Paint {

void DrawBoat(Canvas& c, Color tint) {
  // Normalised outline: a deck that lifts into a bow on the right, a round belly.
  auto deck = [](float x) { return 0.7f + 0.25f * Smooth(0.5f, 1.0f, x) + 0.1f * Smooth(-0.7f, -1.0f, x); };
  auto belly = [](float x) {
    return -0.86f + 1.2f * std::pow(std::fabs(x - 0.02f), 3.2f) + 0.5f * Smooth(0.6f, 1.0f, x);
  };
  std::vector<Vec2> hull;
  constexpr int kSteps = 28;
  const float sx = c.hw * 0.93f, sy = c.hh * 0.9f;
  for (int i = 0; i <= kSteps; ++i) {
    float x = Lerp(-0.97f, 0.98f, static_cast<float>(i) / kSteps);
    hull.push_back({x * sx, deck(x) * sy});
  }
  for (int i = kSteps; i >= 0; --i) {
    float x = Lerp(-0.97f, 0.98f, static_cast<float>(i) / kSteps);
    hull.push_back({x * sx, std::min(belly(x), deck(x) - 0.3f) * sy});
  }
  float r = 0.06f * c.hh;
  auto body = c.Baked([&](Vec2 p) { return SdPolygon(p, hull) - r; });
  c.Shadow(body, 0.05f * c.hh, 0.1f * c.hh, 0.18f);
  c.Fill([&](Vec2 p) { return body(p) - 0.05f * c.hh; }, Darker(tint, 0.45f));
  c.Fill(body, Vertical(Darker(tint, 0.22f), Lighter(tint, 0.18f), c.hh));
  auto band = [&](Vec2 p, float from, float to) {  // a band parallel to the deck, inside the hull
    float d = deck(p.x / sx) * sy;
    return std::max(body(p), std::max(p.y - (d - from * sy), (d - to * sy) - p.y));
  };
  c.Fill([&](Vec2 p) { return band(p, -0.2f, 0.12f); }, Darker(tint, 0.2f));    // rim
  c.Fill([&](Vec2 p) { return band(p, 0.3f, 0.46f); }, Color{1, 1, 1, 0.95f});  // stripe
  c.Fill([&](Vec2 p) { return band(p, 0.55f, 0.6f); }, WithAlpha(Lighter(tint, 0.5f), 0.7f));
  // Portholes.
  for (float x : {-0.5f, -0.1f, 0.3f}) {
    Vec2 o{x * sx, -0.12f * sy};
    float pr = 0.2f * c.hh;
    c.Fill([&](Vec2 p) { return SdCircle(p, o, pr); }, Color{1, 1, 1, 1});
    c.Fill([&](Vec2 p) { return SdCircle(p, o, pr * 0.68f); },
           Vertical(Color{0.55f, 0.75f, 0.95f, 1}, Color{0.85f, 0.95f, 1, 1}, pr));
    c.Fill([&](Vec2 p) { return SdCircle(p, o + Vec2{-0.25f * pr, 0.25f * pr}, pr * 0.18f); }, Color{1, 1, 1, 0.9f});
  }
  // A shine along the upper hull.
  c.Fill(
      [&](Vec2 p) {
        return std::max(body(p) + 0.1f * c.hh, SdEllipse(p, {-0.2f * sx, 0.05f * sy}, {0.55f * sx, 0.12f * sy}));
      },
      Color{1, 1, 1, 0.12f}, 0.2f * c.hh);
}

// The sailing boat's rig: a mast with a pennant, a big sail and a small one. The sails take the tint.
void DrawSail(Canvas& c, Color tint) {
  float W = c.hw, H = c.hh, u = c.unit();
  Color wood{0.55f, 0.36f, 0.2f, 1};
  auto mast = [&](Vec2 p) { return SdBox(p, {0, -0.02f * H}, {0.035f * W, 0.95f * H}, 0.02f * W); };
  std::vector<Vec2> main{{-0.06f * W, 0.8f * H}, {-0.06f * W, -0.9f * H}, {-0.9f * W, -0.9f * H}};
  std::vector<Vec2> jib{{0.06f * W, 0.6f * H}, {0.06f * W, -0.9f * H}, {0.72f * W, -0.9f * H}};
  std::vector<Vec2> flag{{0.03f * W, 0.97f * H}, {0.03f * W, 0.78f * H}, {0.4f * W, 0.875f * H}};
  float r = 0.03f * u;
  auto sailMain = [&](Vec2 p) { return SdPolygon(p, main) - r; };
  auto sailJib = [&](Vec2 p) { return SdPolygon(p, jib) - r; };
  c.Shadow([&](Vec2 p) { return std::min(sailMain(p), sailJib(p)); }, 0.03f * u, 0.06f * u, 0.15f);
  c.Fill(mast, wood);
  for (auto sail : {std::function<float(Vec2)>(sailMain), std::function<float(Vec2)>(sailJib)}) {
    c.Fill([&](Vec2 p) { return sail(p) - 0.02f * u; }, Darker(tint, 0.3f));
    c.Fill(sail, [&](Vec2 p) { return Mix(Darker(tint, 0.1f), Lighter(tint, 0.5f), (p.x / W + 1) / 2); });
  }
  // A stripe across the big sail.
  c.Fill([&](Vec2 p) { return std::max(sailMain(p) + 0.02f * u, std::fabs(p.y + 0.35f * H) - 0.07f * H); },
         Color{1, 1, 1, 0.75f});
  c.Fill([&](Vec2 p) { return SdPolygon(p, flag) - 0.01f * u; }, Color{0.95f, 0.3f, 0.3f, 1});
}

// A street: a kerb along the top, grey tarmac, a dashed white line down the middle.
void DrawRoad(Canvas& c, Color tint) {
  float H = static_cast<float>(c.height()), W = static_cast<float>(c.width());
  float kerb = 0.16f * H;
  c.Fill([](Vec2) { return -1e9f; }, Vertical(Darker(tint, 0.15f), tint, c.hh));
  c.Fill([&](Vec2 p) { return (c.hh - kerb) - p.y; }, Lighter(tint, 0.45f));
  c.Fill([&](Vec2 p) { return std::fabs(p.y - (c.hh - kerb)) - 0.015f * H - 0.5f; }, Darker(tint, 0.3f));
  float dash = 0.08f * W, gap = 0.06f * W, y = -0.1f * H, thick = 0.03f * H + 0.5f;
  for (float x = -c.hw + gap / 2; x < c.hw; x += dash + gap)
    c.Fill([&](Vec2 p) { return SdBox(p, {x + dash / 2, y}, {dash / 2, thick}, thick); }, Color{1, 1, 1, 0.9f}, 1,
           {x - 2, y - thick - 2}, {x + dash + 2, y + thick + 2});
}

}  // namespace Kinnoli::Sdl::Paint
