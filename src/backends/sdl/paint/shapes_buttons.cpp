// SPDX-License-Identifier: GPL-3.0-or-later
// Buttons, cards, panels and boards: the menu tiles, the card faces and backs, the round close and
// info buttons, the cracked egg, answer slots, the jigsaw tray, the thought bubble and particle dots.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "backends/sdl/paint/canvas.h"
#include "backends/sdl/paint/shapes.h"

namespace Kinnoli::Sdl::Paint {

namespace {

void DrawCardBase(Canvas& c, Color rim, Color bottom, Color top) {
  float u = c.unit();
  Vec2 half{c.hw - 0.06f * u, c.hh - 0.07f * u};
  float r = 0.16f * std::min(half.x, half.y);
  auto card = [&](Vec2 p) { return SdBox(p, {0, 0.01f * u}, half, r); };
  c.Shadow(card, 0.035f * u, 0.08f * u, 0.2f);
  c.Fill(card, rim);
  c.Fill([&](Vec2 p) { return card(p) + 0.035f * u; }, Vertical(bottom, top, c.hh));
}

// A question mark of height ~2 s, centred.
void DrawQuestion(Canvas& c, float s, Color ink) {
  std::vector<Vec2> hook = ArcPoints({0, 0.38f * s}, {0.36f * s, 0.36f * s}, 165, -60, 20);
  hook.push_back({0.02f * s, -0.12f * s});
  hook.push_back({0.02f * s, -0.3f * s});
  auto mark = [&](Vec2 p) {
    return std::min(SdPolyline(p, hook) - 0.13f * s, SdCircle(p, {0.02f * s, -0.66f * s}, 0.15f * s));
  };
  c.Fill(
      [&](Vec2 p) {
        return mark({p.x - 0.04f * s, p.y + 0.06f * s});
      },
      Color{0.2f, 0.2f, 0.45f, 0.25f}, 0.05f * s + 1);
  c.Fill(mark, ink);
}

void DrawRoundButton(Canvas& c, Color face, const std::function<float(Vec2)>& symbol) {
  float u = c.unit();
  float r = 0.86f * u;
  auto disc = [&](Vec2 p) { return SdCircle(p, {0, 0.02f * u}, r); };
  c.Shadow(disc, 0.06f * u, 0.1f * u, 0.25f);
  c.Fill(disc, Color{1, 1, 1, 1});
  auto inner = [&](Vec2 p) { return disc(p) + 0.11f * u; };
  c.Fill(inner, Vertical(Darker(face, 0.12f), Lighter(face, 0.25f), c.hh));
  c.Fill([&](Vec2 p) { return symbol({p.x, p.y + 0.03f * u}); }, Color{0.1f, 0.1f, 0.3f, 0.25f}, 0.04f * u + 1);
  c.Fill(symbol, Color{1, 1, 1, 1});
  c.Fill(
      [&](Vec2 p) {
        return std::max(inner(p) + 0.05f * u, SdEllipse(p, {0, 0.42f * r}, {0.62f * r, 0.36f * r}));
      },
      Color{1, 1, 1, 0.22f}, 0.15f * u);
}

// An egg, narrower at the top, of radii `r` around `o`.
float SdEgg(Vec2 p, Vec2 o, Vec2 r) {
  Vec2 d = p - o;
  float narrow = 1 - 0.14f * std::clamp(d.y / r.y, -1.0f, 1.0f);
  return SdEllipse({d.x / narrow, d.y}, {0, 0}, r);
}

}  // namespace

void DrawButton(Canvas& c, Color tint) {
  float u = c.unit();
  Vec2 half{c.hw - 0.07f * u, c.hh - 0.09f * u};
  float r = 0.3f * std::min(half.x, half.y);
  float lip = 0.06f * u;
  auto at = [&](float dy) { return [=](Vec2 p) { return SdBox(p, {0, dy}, {half.x, half.y - lip / 2}, r); }; };
  c.Shadow(at(-lip / 2), 0.06f * u, 0.12f * u);
  c.Fill(at(-lip / 2), Darker(tint, 0.3f));  // the lip under the face
  auto face = at(lip / 2);
  c.Fill([&](Vec2 p) { return face(p) - 0.012f * u; }, Darker(tint, 0.18f));
  c.Fill(face, Vertical(tint, Lighter(tint, 0.35f), c.hh));
  c.Fill(
      [&](Vec2 p) {
        return std::max(face(p) + 0.08f * u, SdEllipse(p, {0, 0.66f * half.y}, {0.72f * half.x, 0.2f * half.y}));
      },
      Color{1, 1, 1, 0.35f}, 0.05f * u + 1);
}

void DrawCard(Canvas& c, Color tint) {
  DrawCardBase(c, Tinted({0.84f, 0.86f, 0.93f, 1}, tint), Tinted({0.95f, 0.96f, 1, 1}, tint),
               Tinted({1, 1, 1, 1}, tint));
}

void DrawCover(Canvas& c, Color tint) {
  DrawCardBase(c, Tinted({1, 1, 1, 1}, tint), Tinted({0.55f, 0.62f, 0.98f, 1}, tint),
               Tinted({0.75f, 0.8f, 1, 1}, tint));
  float u = c.unit();
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j) {
      Vec2 o{static_cast<float>(i) * 0.36f * c.hw, static_cast<float>(j) * 0.36f * c.hh};
      c.Fill([&](Vec2 p) { return SdCircle(p, o, 0.035f * u); }, Color{1, 1, 1, 0.18f});
    }
  DrawQuestion(c, 0.62f * u, {1, 1, 1, 1});
}

void DrawPanel(Canvas& c, Color tint) {
  c.Fill([](Vec2) { return -1e9f; }, tint);
}

void DrawClose(Canvas& c, Color tint) {
  float u = c.unit(), k = 0.3f * u;
  DrawRoundButton(c, Tinted({1, 0.42f, 0.4f, 1}, tint), [=](Vec2 p) {
    return std::min(SdSegment(p, {-k, -k}, {k, k}), SdSegment(p, {-k, k}, {k, -k})) - 0.1f * u;
  });
}

void DrawInfo(Canvas& c, Color tint) {
  float u = c.unit();
  DrawRoundButton(c, Tinted({0.3f, 0.6f, 0.98f, 1}, tint), [=](Vec2 p) {
    return std::min(SdCircle(p, {0, 0.34f * u}, 0.11f * u), SdSegment(p, {0, 0.08f * u}, {0, -0.36f * u}) - 0.09f * u);
  });
}

void DrawEggCracked(Canvas& c, Color tint) {
  // The colours of the whole egg the emoji font draws, so the two read as one egg; pale inside.
  Color shell = Tinted({0.96f, 0.64f, 0.36f, 1}, tint), edge = Tinted({0.74f, 0.4f, 0.2f, 1}, tint);
  Color inside = Tinted({1, 0.93f, 0.8f, 1}, tint), spot = Tinted({0.8f, 0.4f, 0.28f, 1}, tint);
  Vec2 o{0, -0.3f * c.hh}, r{0.72f * c.hw, 0.66f * c.hh};
  float y0 = o.y + 0.12f * c.hh, tooth = 0.1f * c.hh, pitch = 0.3f * c.hw;
  auto zig = [=](float x) {  // the jagged crack: a triangle wave across the egg
    float t = x / pitch + 0.25f;
    return y0 + tooth * (2 * std::fabs(2 * (t - std::floor(t + 0.5f))) - 1);
  };
  auto egg = [&](Vec2 p) { return SdEgg(p, o, r); };
  auto cup = [&](Vec2 p) { return std::max(egg(p), p.y - zig(p.x)); };
  // The lid floats above, tipped to one side; its points in the egg's own frame.
  auto lidFrame = [&](Vec2 p) { return Rotate(p - Vec2{-0.04f * c.hw, 0.4f * c.hh}, 20); };
  auto lid = [&](Vec2 p) {
    Vec2 q = lidFrame(p);
    return std::max(egg(q), zig(q.x) + 0.02f * c.hh - q.y);
  };
  float u = c.unit();
  c.Shadow(cup, 0.04f * u, 0.08f * u, 0.2f);
  // The far wall of the shell shows between the teeth of the near one.
  auto back = [&](Vec2 p) { return std::max(egg(p), p.y - (y0 + 1.6f * tooth)); };
  c.Fill([&](Vec2 p) { return back(p) - 0.03f * u; }, edge);
  c.Fill(back, [&](Vec2 p) { return Mix(inside, Darker(inside, 0.18f), (p.y - y0 + 2 * tooth) / (3.6f * tooth)); });
  for (auto part : {std::function<float(Vec2)>(cup), std::function<float(Vec2)>(lid)}) {
    c.Fill([&](Vec2 p) { return part(p) - 0.03f * u; }, edge);
    c.Fill(part, Vertical(Darker(shell, 0.12f), Lighter(shell, 0.15f), c.hh));
  }
  // Speckles and a shine.
  constexpr Vec2 spots[] = {{-0.35f, -0.55f}, {0.3f, -0.7f}, {0.08f, -0.42f}, {0.45f, -0.38f}, {-0.12f, -0.82f}};
  for (Vec2 sp : spots) {
    Vec2 at{sp.x * c.hw, sp.y * c.hh};
    c.Fill([&](Vec2 p) { return std::max(cup(p), SdCircle(p, at, 0.035f * u)); }, WithAlpha(spot, 0.8f));
  }
  c.Fill(
      [&](Vec2 p) {
        return std::max(lid(p), SdCircle(lidFrame(p), {0.22f * c.hw, 0.1f * c.hh}, 0.035f * u));
      },
      WithAlpha(spot, 0.8f));
  c.Fill(
      [&](Vec2 p) {
        return std::max(cup(p) + 0.1f * u, SdEllipse(p, {-0.38f * c.hw, -0.55f * c.hh}, {0.1f * c.hw, 0.16f * c.hh}));
      },
      Color{1, 1, 1, 0.55f}, 0.08f * u);
}

// An empty slot for an answer: a soft tile with a dashed outline.
void DrawHole(Canvas& c, Color tint) {
  float u = c.unit();
  Vec2 half{0.86f * c.hw, 0.86f * c.hh};
  auto tile = [&](Vec2 p) { return SdBox(p, {0, 0}, half, 0.25f * std::min(half.x, half.y)); };
  c.Fill(tile, WithAlpha(Lighter(tint, 0.7f), 0.55f));
  float dash = 0.2f * u;
  c.Fill(
      [&](Vec2 p) {
        float ring = std::fabs(tile(p) + 0.05f * u) - 0.035f * u;
        float a = std::atan2(p.y, p.x) * u;  // arc length along a circle of radius u, near enough
        float gap = std::fabs(std::fmod(std::fabs(a), 2 * dash) - dash) - 0.45f * dash;
        return std::max(ring, gap);
      },
      Darker(tint, 0.2f));
}

// Untinted helpers the renderer modulates itself: particle dots and droplets.
void DrawDot(Canvas& c, Color) {
  float r = std::max(0.5f, c.unit() - 0.5f);
  c.Fill([&](Vec2 p) { return SdCircle(p, {0, 0}, r); }, Color{1, 1, 1, 1});
}

void DrawDrop(Canvas& c, Color) {
  float u = c.unit();
  std::vector<Vec2> tip{{0, 0.95f * c.hh}, {-0.5f * c.hw, -0.1f * c.hh}, {0.5f * c.hw, -0.1f * c.hh}};
  auto drop = [&](Vec2 p) {
    return std::min(SdCircle(p, {0, -0.35f * c.hh}, 0.58f * std::min(c.hw, 0.65f * c.hh)), SdPolygon(p, tip));
  };
  c.Fill(drop, Color{1, 1, 1, 0.95f});
  c.Fill(
      [&](Vec2 p) {
        return SdEllipse(p, {-0.18f * c.hw, -0.35f * c.hh}, {0.12f * c.hw, 0.18f * c.hh});
      },
      Color{1, 1, 1, 1}, 0.1f * u + 1);
}

// A thought: a cloud with two small puffs trailing down to the lower left, towards the thinker.
void DrawThinkBubble(Canvas& c, Color tint) {
  float u = c.unit();
  Vec2 o{0.12f * c.hw, 0.14f * c.hh};
  Vec2 r{0.8f * c.hw, 0.74f * c.hh};
  auto cloud = [&](Vec2 p) {
    float d = SdEllipse(p, o, {r.x * 0.86f, r.y * 0.72f});
    for (int i = 0; i < 9; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / 9 + 0.3f;
      Vec2 k{o.x + 0.8f * r.x * std::cos(a), o.y + 0.72f * r.y * std::sin(a)};
      d = std::min(d, SdCircle(p, k, 0.26f * std::min(r.x, r.y) * (1 + 0.12f * std::sin(3.0f * a))));
    }
    d = std::min(d, SdCircle(p, {-0.72f * c.hw, -0.7f * c.hh}, 0.1f * u));
    d = std::min(d, SdCircle(p, {-0.5f * c.hw, -0.5f * c.hh}, 0.14f * u));
    return d;
  };
  auto body = c.Baked(cloud);
  c.Shadow(body, 0.03f * u, 0.06f * u, 0.16f);
  c.Fill([&](Vec2 p) { return body(p) - 0.025f * u; }, Darker(tint, 0.25f));
  c.Fill(body, Vertical(Darker(tint, 0.04f), Lighter(tint, 0.5f), c.hh));
}

// The board a jigsaw is laid on: a raised rounded tray with a lighter well.
void DrawFrame(Canvas& c, Color tint) {
  float u = c.unit();
  Vec2 half{c.hw - 0.02f * u, c.hh - 0.02f * u};
  float r = 0.08f * std::min(half.x, half.y);
  c.Shadow([&](Vec2 p) { return SdBox(p, {0, 0}, half, r); }, 0.02f * u, 0.03f * u);
  c.Fill([&](Vec2 p) { return SdBox(p, {0, 0}, half, r); }, Darker(tint, 0.3f));
  c.Fill([&](Vec2 p) { return SdBox(p, {0, 0}, half - Vec2{0.012f * u, 0.012f * u}, r); },
         Vertical(tint, Lighter(tint, 0.25f), c.hh));
  float rim = 0.055f * u;
  c.Fill([&](Vec2 p) { return SdBox(p, {0, 0}, half - Vec2{rim, rim}, r * 0.5f); }, Darker(tint, 0.18f));
  c.Fill([&](Vec2 p) { return SdBox(p, {0, -0.004f * u}, half - Vec2{rim + 0.008f * u, rim + 0.008f * u}, r * 0.5f); },
         Lighter(tint, 0.72f));
}

}  // namespace Kinnoli::Sdl::Paint
