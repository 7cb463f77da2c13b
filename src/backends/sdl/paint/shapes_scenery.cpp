// SPDX-License-Identifier: GPL-3.0-or-later
// Scenery and backdrops: sky and water, the animals' habitats (meadow, savanna, underwater), hills,
// ground, fountain, bubble and soft ground shadows.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "backends/sdl/paint/canvas.h"
#include "backends/sdl/paint/shapes.h"

namespace Kinnoli::Sdl::Paint {

namespace {

// --- habitat backdrops: wide pictures for a 20 x 10 view, the tint shifting the ground's colour.

void DrawSkyBand(Canvas& c, Color bottom, Color top) { c.Fill([](Vec2) { return -1e9f; }, Vertical(bottom, top, c.hh)); }

// Joins a flat pill and three circles by taking the smallest of their distances, with every
// measure a multiple of `s`, so one number scales the whole cloud around `o`.
void DrawCloud(Canvas& c, Vec2 o, float s) {
  auto dist = [=](Vec2 p) {
    float d = SdBox(p, o + Vec2{0.15f * s, -0.2f * s}, {1.25f * s, 0.35f * s}, 0.35f * s);
    d = std::min(d, SdCircle(p, o + Vec2{-0.65f * s, 0.05f * s}, 0.55f * s));
    d = std::min(d, SdCircle(p, o + Vec2{0.0f, 0.35f * s}, 0.72f * s));
    return std::min(d, SdCircle(p, o + Vec2{0.75f * s, 0.15f * s}, 0.55f * s));
  };
  // The box has to hold the whole outline with its soft edge. The cloud reaches from -1.2 s to 1.4
  // s across and from -0.55 s to 1.07 s in height, so a puff moved or enlarged may need a wider
  // box.
  c.Fill(dist, Color{1, 1, 1, 0.9f}, 1.5f, o - Vec2{2 * s, 1.2f * s}, o + Vec2{2 * s, 1.4f * s});
}

}  // namespace

void DrawSky(Canvas& c, Color tint) {
  // A distance of -1e9 puts every point deep inside the shape, so the gradient covers the whole
  // canvas with no edge.
  c.Fill([](Vec2) { return -1e9f; }, Vertical(Lighter(tint, 0.55f), Darker(tint, 0.1f), c.hh));
  // Fluffy clouds across the top, clear of the corner buttons.
  struct Cloud {
    float x, y, s;
  };
  // `x` and `y` are fractions of the half width and half height from the centre, with y pointing
  // up; `s` is relative to the size worked out in the loop.
  constexpr Cloud clouds[] = {{-0.5f, 0.76f, 1.0f}, {0.12f, 0.84f, 0.8f}, {0.66f, 0.62f, 1.15f}, {-0.22f, 0.5f, 0.6f}};
  for (const Cloud& k : clouds) {
    // Taken from the height alone, so a wider canvas spreads the clouds out without stretching
    // them. At a height of 1000 the first cloud has s = 75 and a box of 300 by 195.
    float s = 0.075f * static_cast<float>(c.height()) * k.s;
    Vec2 o{k.x * c.hw, k.y * c.hh};
    auto dist = [=](Vec2 p) {
      float d = SdBox(p, o + Vec2{0.15f * s, -0.2f * s}, {1.25f * s, 0.35f * s}, 0.35f * s);
      d = std::min(d, SdCircle(p, o + Vec2{-0.65f * s, 0.05f * s}, 0.55f * s));
      d = std::min(d, SdCircle(p, o + Vec2{0.0f, 0.35f * s}, 0.72f * s));
      d = std::min(d, SdCircle(p, o + Vec2{0.75f * s, 0.15f * s}, 0.55f * s));
      return d;
    };
    Vec2 lo = o - Vec2{2 * s, 1.2f * s}, hi = o + Vec2{2 * s, 1.4f * s};
    c.Fill(dist, Vertical(Color{0.9f, 0.94f, 1, 0.8f}, Color{1, 1, 1, 0.92f}, 1), 1.5f, lo, hi);
    (void)hi;
  }
}

void DrawWater(Canvas& c, Color tint) {
  float H = static_cast<float>(c.height()), W = static_cast<float>(c.width());
  // The lower limit on the wavelength keeps the surface from turning into spikes on a narrow
  // canvas. At 100 by 400, amp is 14 and 0.11 W is only 11, so the wave becomes 112 long and the
  // surface slope stays below 0.8.
  float amp = 0.035f * H, wave = std::max(0.11f * W, 8 * amp);
  // The sine term runs from 0 to 2, so the surface lies between 1.5 and 1.5 + 2 amp below the top
  // edge and the crests are not cut off.
  auto top = [&](float x, float phase) { return c.hh - 1.5f - amp * (1 + std::sin(2 * kPi * x / wave + phase)); };
  c.Fill([&](Vec2 p) { return p.y - top(p.x, 0); }, Vertical(Darker(tint, 0.3f), Lighter(tint, 0.18f), c.hh));
  float band = 0.045f * H;
  // The larger of two distances keeps only what lies in both shapes: below the surface, yet no
  // deeper than `band`. The light strip therefore follows every wave.
  c.Fill([&](Vec2 p) { return std::max(p.y - top(p.x, 0), top(p.x, 0) - band - p.y); },
         WithAlpha(Lighter(tint, 0.6f), 0.95f));
  // Gentle wave lines further down.
  for (int i = 1; i <= 3; ++i) {
    // The lines sit 0.24, 0.48 and 0.72 H below the surface curve. Each has its own phase and a
    // shorter wave than the surface, so they don't run parallel, and their alpha falls from 0.29
    // to 0.17 with depth.
    float y = -0.24f * H * static_cast<float>(i);
    float thick = 0.012f * H + 1;
    c.Fill([&](Vec2 p) { return std::fabs(p.y - (top(p.x * 1.3f, 1.7f * static_cast<float>(i)) + y)) - thick; },
           WithAlpha(Lighter(tint, 0.45f), 0.35f - 0.06f * static_cast<float>(i)), 1.5f);
  }
  // Little sparkles on the surface.
  for (int i = 0; i < 14; ++i) {
    // Places come from a hash of a name and the index, not from a random generator, so repainting
    // gives the same sparkles. Different bits of the one hash feed x, y and length; changing the
    // name reshuffles them all.
    std::uint32_t h = Hash("water" + std::to_string(i));
    float x = (static_cast<float>(h % 1000) / 1000 - 0.5f) * 1.9f * c.hw;
    float y = c.hh - 0.22f * H - static_cast<float>((h >> 10) % 1000) / 1000 * 0.6f * H;
    float len = 0.02f * W * (0.6f + static_cast<float>((h >> 20) % 100) / 100);
    c.Fill(
        [&](Vec2 p) {
          return SdSegment(p, {x - len, y}, {x + len, y}) - 0.008f * H - 0.8f;
        },
        Color{1, 1, 1, 0.4f}, 1.2f, {x - len - 4, y - 4}, {x + len + 4, y + 4});
  }
}

// A playful water jet: a column that widens into a crown of drops. Drawn in the tint's blues.
void DrawFountain(Canvas& c, Color tint) {
  // `W` and `H` are half sizes here, measured from the centre, whereas in DrawWater they are the
  // full width and height.
  float W = c.hw, H = c.hh, u = c.unit();
  Color water = Tinted({0.55f, 0.82f, 1, 0.95f}, tint), foam{1, 1, 1, 0.9f};
  // The half width grows from 0.12 W at the foot to 0.22 W at the top; at y = -0.25 H, t is 0.5
  // and it is 0.17 W. The clamp stops the width from changing further beyond either end.
  auto column = [&](Vec2 p) {
    float t = Clamp01((p.y + H) / (1.5f * H));  // 0 at the foot, 1 near the top
    float half = (0.12f + 0.1f * t) * W;
    return std::max(std::fabs(p.x) - half, std::max(-H - p.y, p.y - 0.5f * H));
  };
  // The positions follow the canvas sides but the radii follow `u`, so the balls stay round on a
  // canvas that isn't square.
  auto crown = [&](Vec2 p) {
    float d = SdCircle(p, {0, 0.55f * H}, 0.3f * u);
    for (float side : {-1.0f, 1.0f}) {
      d = std::min(d, SdCircle(p, {side * 0.32f * W, 0.48f * H}, 0.2f * u));
      d = std::min(d, SdCircle(p, {side * 0.58f * W, 0.3f * H}, 0.14f * u));
    }
    return d;
  };
  auto jet = [&](Vec2 p) { return std::min(column(p), crown(p)); };
  // The grown, darker copy goes down first; the jet then covers all but a rim 0.03 u wide, which
  // reads as an outline.
  c.Fill([&](Vec2 p) { return jet(p) - 0.03f * u; }, Darker(water, 0.2f));
  c.Fill(jet, Vertical(water, Lighter(water, 0.45f), H));
  c.Fill([&](Vec2 p) { return std::max(jet(p) + 0.05f * u, std::fabs(p.x + 0.05f * W) - 0.03f * W); }, foam);
  for (int i = 0; i < 7; ++i) {  // loose drops falling away
    float a = (25 + 22 * static_cast<float>(i)) * kDegToRad;
    Vec2 o{0.8f * W * std::cos(a + 0.2f), 0.82f * H * std::sin(a) - 0.05f * H};
    // Every second drop is mirrored, so neighbouring angles land on different sides. For i = 1 the
    // angle is 47 degrees and the drop moves from 0.42 W to -0.42 W, at a height of about 0.55 H.
    if (i % 2) o.x = -o.x;
    c.Fill([&](Vec2 p) { return SdCircle(p, o, 0.06f * u); }, WithAlpha(Lighter(water, 0.3f), 0.9f));
  }
}

// Paints from back to front, each layer covering the last: sky, clouds, far hill, ground, fence,
// flowers. The tint reaches only the grass; the sky, wood and petals keep their own colours.
void DrawMeadow(Canvas& c, Color tint) {
  float W = c.hw, H = c.hh;
  DrawSkyBand(c, {0.85f, 0.95f, 1, 1}, {0.5f, 0.78f, 0.98f, 1});
  DrawCloud(c, {-0.55f * W, 0.72f * H}, 0.07f * H * 2);
  DrawCloud(c, {0.45f * W, 0.8f * H}, 0.05f * H * 2);
  Color grass = Tinted({0.5f, 0.8f, 0.35f, 1}, tint);
  // Two rolling hills behind, the meadow in front.
  c.Fill([&](Vec2 p) { return p.y - (0.05f * H + 0.12f * H * std::sin(p.x / W * 2.6f + 0.8f)); },
         Darker(grass, 0.12f));
  // The edge of the ground stays between -0.17 H and -0.07 H. The flowers start at -0.22 H and go
  // down from there, so none of them ends up against the sky.
  auto ground = [&](Vec2 p) { return p.y - (-0.12f * H + 0.05f * H * std::sin(p.x / W * 4.1f)); };
  c.Fill(ground, Vertical(Darker(grass, 0.05f), Lighter(grass, 0.15f), H));
  // A wooden fence along the meadow's back.
  Color wood{0.78f, 0.56f, 0.34f, 1}, woodDark{0.55f, 0.36f, 0.2f, 1};
  float railY[2] = {-0.02f * H, 0.1f * H};
  for (float y : railY)
    c.Fill([&](Vec2 p) { return std::fabs(p.y - y) - 0.022f * H; }, wood);
  // Posts stand every 0.1 W from edge to edge, the outermost two half outside the canvas. They
  // come after the rails so that they stand in front of them.
  for (int i = -10; i <= 10; ++i) {
    float x = static_cast<float>(i) * 0.1f * W;
    auto post = [&](Vec2 p) {
      return SdPolygon(p, std::array<Vec2, 5>{Vec2{x - 0.018f * W, -0.14f * H}, Vec2{x + 0.018f * W, -0.14f * H},
                                              Vec2{x + 0.018f * W, 0.17f * H}, Vec2{x, 0.2f * H},
                                              Vec2{x - 0.018f * W, 0.17f * H}});
    };
    c.Fill([&](Vec2 p) { return post(p) - 1.5f; }, woodDark, 1, {x - 0.03f * W, -0.16f * H}, {x + 0.03f * W, 0.22f * H});
    c.Fill(post, wood, 1, {x - 0.03f * W, -0.16f * H}, {x + 0.03f * W, 0.22f * H});
  }
  // Flowers dotted over the grass.
  constexpr Color petals[] = {{1, 1, 1, 1}, {1, 0.85f, 0.2f, 1}, {1, 0.55f, 0.7f, 1}};
  for (int i = 0; i < 40; ++i) {
    std::uint32_t h = Hash("meadow" + std::to_string(i));
    // The three parts of the hash used here give a place, one of three sizes (1, 1.3 or 1.6 times
    // the base radius) and one of three petal colours.
    Vec2 o{(static_cast<float>(h % 1000) / 1000 - 0.5f) * 1.95f * W,
           -0.22f * H - static_cast<float>((h >> 10) % 1000) / 1000 * 0.74f * H};
    float r = 0.012f * H * (1 + static_cast<float>((h >> 20) % 3) * 0.3f);
    Color col = petals[(h >> 24) % 3];
    c.Fill([&](Vec2 p) { return SdCircle(p, o, r); }, col, 1, o - Vec2{r + 2, r + 2}, o + Vec2{r + 2, r + 2});
    c.Fill([&](Vec2 p) { return SdCircle(p, o, 0.4f * r); }, Color{1, 0.7f, 0.1f, 1}, 1, o - Vec2{r, r}, o + Vec2{r, r});
  }
}

void DrawSavanna(Canvas& c, Color tint) {
  float W = c.hw, H = c.hh, u = c.unit();
  DrawSkyBand(c, {1, 0.88f, 0.6f, 1}, {0.98f, 0.68f, 0.4f, 1});
  // The sun, low and warm, with a soft glow.
  Vec2 sun{0.55f * W, 0.48f * H};
  // The wide, faint disc with a very soft edge has to come before the solid one, or it would veil
  // the sun.
  c.Fill([&](Vec2 p) { return SdCircle(p, sun, 0.34f * H); }, Color{1, 0.95f, 0.7f, 0.35f}, 0.2f * H);
  c.Fill([&](Vec2 p) { return SdCircle(p, sun, 0.17f * H); }, Color{1, 0.86f, 0.3f, 1});
  Color grass = Tinted({0.9f, 0.74f, 0.36f, 1}, tint);
  // This far ridge stays above -0.04 H and the nearer ground below -0.07 H, so a darker strip of
  // land shows between them across the whole width.
  c.Fill([&](Vec2 p) { return p.y - (0.02f * H + 0.06f * H * std::sin(p.x / W * 1.7f + 2)); }, Darker(grass, 0.18f));
  c.Fill([&](Vec2 p) { return p.y - (-0.1f * H + 0.03f * H * std::sin(p.x / W * 3.3f)); },
         Vertical(Darker(grass, 0.08f), Lighter(grass, 0.12f), H));
  // An acacia: a leaning trunk and a wide flat crown.
  Color bark{0.42f, 0.27f, 0.16f, 1}, leaves = Tinted({0.42f, 0.6f, 0.25f, 1}, tint);
  Vec2 foot{-0.88f * W, -0.12f * H}, fork{-0.86f * W, 0.32f * H};  // at the edge, clear of the animals
  // The trunk splits at `fork` into two thinner branches whose tips end inside the crown. Painting
  // the crown afterwards hides them.
  auto trunk = [&](Vec2 p) {
    float d = SdSegment(p, foot, fork) - 0.02f * W;
    d = std::min(d, SdSegment(p, fork, fork + Vec2{-0.12f * W, 0.16f * H}) - 0.012f * W);
    return std::min(d, SdSegment(p, fork, fork + Vec2{0.14f * W, 0.15f * H}) - 0.012f * W);
  };
  c.Fill(trunk, bark);
  // The leaves are placed relative to `fork`, so moving the tree means changing only `foot` and
  // `fork`. The left ellipse is centred at -1.0 W, right on the canvas edge, so its outer half is
  // cut off.
  auto crown = [&](Vec2 p) {
    float d = SdEllipse(p, fork + Vec2{0, 0.2f * H}, {0.26f * W, 0.07f * H});
    d = std::min(d, SdEllipse(p, fork + Vec2{-0.14f * W, 0.17f * H}, {0.13f * W, 0.06f * H}));
    return std::min(d, SdEllipse(p, fork + Vec2{0.15f * W, 0.17f * H}, {0.13f * W, 0.06f * H}));
  };
  c.Fill([&](Vec2 p) { return crown(p) - 0.01f * u; }, Darker(leaves, 0.3f));
  c.Fill(crown, Vertical(leaves, Lighter(leaves, 0.2f), H));
  // Tufts of tall grass.
  for (int i = 0; i < 30; ++i) {
    std::uint32_t h = Hash("savanna" + std::to_string(i));
    // Roots start at -0.2 H and blades are 0.05 H tall, so even the highest tips end at -0.15 H,
    // below the lowest point of the ground's edge at -0.13 H.
    Vec2 o{(static_cast<float>(h % 1000) / 1000 - 0.5f) * 1.95f * W,
           -0.2f * H - static_cast<float>((h >> 10) % 1000) / 1000 * 0.75f * H};
    float len = 0.05f * H;
    for (float lean : {-0.5f, 0.0f, 0.5f})
      c.Fill([&](Vec2 p) { return SdSegment(p, o, o + Vec2{lean * len, len}) - 0.004f * H - 0.6f; },
             Darker(grass, 0.3f), 1, o - Vec2{len, 4}, o + Vec2{len, len + 4});
  }
}

void DrawUnderwater(Canvas& c, Color tint) {
  float W = c.hw, H = c.hh;
  Color sea = Tinted({0.2f, 0.55f, 0.85f, 1}, tint);
  DrawSkyBand(c, Darker(sea, 0.35f), Lighter(sea, 0.25f));
  // Light falling in from the surface.
  for (int i = 0; i < 5; ++i) {
    float x = (-0.8f + 0.4f * static_cast<float>(i)) * W;
    // Each ray leans to the right and widens from 0.09 W at the surface to 0.18 W at the bottom.
    // The floor is painted later and covers the lower ends.
    std::array<Vec2, 4> ray{Vec2{x - 0.04f * W, H}, Vec2{x + 0.05f * W, H}, Vec2{x + 0.2f * W, -H},
                            Vec2{x + 0.02f * W, -H}};
    c.Fill([&](Vec2 p) { return SdPolygon(p, ray); }, Color{1, 1, 1, 0.07f}, 0.03f * W);
  }
  // Sandy floor with pebbles.
  Color sand{0.93f, 0.84f, 0.6f, 1};
  auto floor = [&](Vec2 p) { return p.y - (-0.62f * H + 0.05f * H * std::sin(p.x / W * 3.2f + 1)); };
  c.Fill(floor, Vertical(Darker(sand, 0.1f), sand, H));
  // Seaweed swaying up from the floor.
  for (int i = 0; i < 9; ++i) {
    std::uint32_t h = Hash("weed" + std::to_string(i));
    // The random shift is under 0.06 W while the plants are 0.23 W apart, so they keep their order
    // and don't touch even when two neighbours sway towards each other.
    float x0 = (-0.92f + 0.23f * static_cast<float>(i)) * W + static_cast<float>(h % 100) / 100 * 0.06f * W;
    float tall = (0.35f + static_cast<float>((h >> 8) % 100) / 100 * 0.3f) * H;
    std::vector<Vec2> stem;
    for (int k = 0; k <= 16; ++k) {
      float t = static_cast<float>(k) / 16;
      // Over the stem's length the sine passes through 7 radians, a little more than one full
      // wave, and the index shifts its phase so that neighbours bend differently. The sway of 0.03
      // W plus the stem's thickness must stay inside the 0.06 W side margin of the fill box.
      stem.push_back({x0 + 0.03f * W * std::sin(t * 7 + static_cast<float>(i)), -0.66f * H + t * tall});
    }
    Color weed = i % 2 ? Color{0.25f, 0.65f, 0.35f, 1} : Color{0.2f, 0.5f, 0.3f, 1};
    c.Fill([&](Vec2 p) { return SdPolyline(p, stem) - 0.012f * W; }, weed, 1,
           {x0 - 0.06f * W, -0.7f * H}, {x0 + 0.06f * W, -0.66f * H + tall + 0.02f * H});
  }
  // Bubbles rising.
  for (int i = 0; i < 26; ++i) {
    std::uint32_t h = Hash("bubble" + std::to_string(i));
    Vec2 o{(static_cast<float>(h % 1000) / 1000 - 0.5f) * 1.95f * W,
           (static_cast<float>((h >> 10) % 1000) / 1000 - 0.4f) * 1.5f * H};
    float r = (0.012f + static_cast<float>((h >> 20) % 100) / 100 * 0.025f) * H;
    // The absolute value turns the disc into a ring along its edge. The added 0.5 keeps the ring
    // from vanishing when the radius is tiny.
    c.Fill([&](Vec2 p) { return std::fabs(SdCircle(p, o, r)) - 0.12f * r - 0.5f; }, Color{1, 1, 1, 0.55f}, 1,
           o - Vec2{r + 3, r + 3}, o + Vec2{r + 3, r + 3});
    c.Fill([&](Vec2 p) { return SdCircle(p, o + Vec2{-0.35f * r, 0.35f * r}, 0.22f * r); }, Color{1, 1, 1, 0.7f}, 1,
           o - Vec2{r, r}, o + Vec2{r, r});
  }
}

// A soap bubble a waiting piece floats in: a clear disc with a bright rim and a window of light.
void DrawBubble(Canvas& c, Color tint) {
  float u = c.unit(), r = 0.92f * u;
  auto disc = [&](Vec2 p) { return SdCircle(p, {0, 0}, r); };
  // The film is thinnest in the middle: alpha goes from 0.12 at the centre through 0.23 halfway to
  // 0.34 at the edge. The clamp holds it there for points just outside the disc.
  c.Fill(disc, [&](Vec2 p) { return WithAlpha(Lighter(tint, 0.5f), 0.12f + 0.22f * Clamp01(Len(p) / r)); });
  // Shifting the distance by half the rim's width puts the ring wholly inside the disc, from r -
  // 0.06 u to r.
  c.Fill([&](Vec2 p) { return std::fabs(disc(p) + 0.03f * u) - 0.03f * u; }, WithAlpha(Lighter(tint, 0.6f), 0.85f));
  // Angles run anticlockwise from the right, so 110 to 160 degrees is the upper left; the small
  // dot below sits opposite, at the lower right.
  std::vector<Vec2> glint = ArcPoints({0, 0}, {0.72f * r, 0.72f * r}, 110, 160, 12);
  c.Fill([&](Vec2 p) { return SdPolyline(p, glint) - 0.07f * u; }, Color{1, 1, 1, 0.85f});
  c.Fill([&](Vec2 p) { return SdCircle(p, {0.45f * r, -0.5f * r}, 0.07f * u); }, Color{1, 1, 1, 0.6f});
}

// Rolling ground: two bands of soft hills across the picture, a few tufts on the front one.
void DrawHills(Canvas& c, Color tint) {
  float H = static_cast<float>(c.height());
  // Two sines of different wavelength keep the ridge from looking regular. Together they swing at
  // most 1.4 `amp` either side of `base`.
  auto ridge = [&](float x, float base, float amp, float phase) {
    return base + amp * std::sin(x / c.hw * 2.2f + phase) + 0.4f * amp * std::sin(x / c.hw * 5.1f + 2 * phase);
  };
  c.Fill([&](Vec2 p) { return p.y - ridge(p.x, 0.55f * c.hh, 0.12f * H, 0.6f); },
         Vertical(Darker(tint, 0.05f), Lighter(tint, 0.25f), c.hh));
  c.Fill([&](Vec2 p) { return p.y - ridge(p.x, 0.15f * c.hh, 0.08f * H, 2.1f); },
         Vertical(Darker(tint, 0.2f), Lighter(tint, 0.05f), c.hh));
  for (int i = 0; i < 10; ++i) {
    std::uint32_t h = Hash("tuft" + std::to_string(i));
    float x = (static_cast<float>(h % 1000) / 1000 - 0.5f) * 1.9f * c.hw;
    // Repeats the front ridge's base, amplitude and phase to find the ground at this x, so these
    // numbers must change together with those of the fill above. The tuft then sits at least 0.1 H
    // below the ridge.
    float y = ridge(x, 0.15f * c.hh, 0.08f * H, 2.1f) - (0.1f + static_cast<float>((h >> 10) % 100) / 160) * H;
    float s = 0.025f * H + 1;
    // The three blades fan out: an outer one starts 0.48 s from the middle and ends 0.8 s from it,
    // 1.6 s higher.
    for (float dx : {-0.8f, 0.0f, 0.8f})
      c.Fill([&](Vec2 p) { return SdSegment(p, {x + dx * s * 0.6f, y}, {x + dx * s, y + 1.6f * s}) - 0.18f * s; },
             WithAlpha(Darker(tint, 0.35f), 0.7f), 1.2f, {x - 2 * s, y - s}, {x + 2 * s, y + 2 * s});
  }
}

// A soft shadow on the ground, filling its box.
void DrawGroundShadow(Canvas& c, Color tint) {
  // The ellipse stops short of the box on all sides to leave room for its very wide soft edge.
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, 0}, {0.8f * c.hw, 0.7f * c.hh}); }, WithAlpha(tint, 0.9f),
         0.5f * c.hh + 1);
}

// Rolling ground filling the canvas below a gentle curve: grass, or sand when tinted so.
void DrawHill(Canvas& c, Color tint) {
  float H = static_cast<float>(c.height()), W = static_cast<float>(c.width());
  // The curve stays between 0.06 H and 0.26 H below the top edge, with slightly more than one wave
  // across the width.
  auto top = [&](float x) {
    return c.hh - 0.06f * H - 0.1f * H * (1 + std::sin(2 * kPi * x / (0.9f * W) + 0.8f));
  };
  c.Fill([&](Vec2 p) { return p.y - top(p.x); }, Vertical(Darker(tint, 0.2f), Lighter(tint, 0.15f), c.hh));
  c.Fill([&](Vec2 p) { return std::max(p.y - top(p.x), top(p.x) - 0.05f * H - p.y); },
         WithAlpha(Lighter(tint, 0.35f), 0.8f));
  // Tufts scattered over it.
  for (int i = 0; i < 18; ++i) {
    // Uses the same hash names as DrawHills, so the first ten tufts have the same relative x in
    // both pictures.
    std::uint32_t h = Hash("tuft" + std::to_string(i));
    float x = (static_cast<float>(h % 1000) / 1000 - 0.5f) * 1.9f * c.hw;
    // Measured from the curve at the tuft's own x; the 0.15 H offset keeps the blobs clear of the
    // light strip, which is 0.05 H deep.
    float y = top(x) - 0.15f * H - static_cast<float>((h >> 10) % 1000) / 1000 * 0.6f * H;
    float r = 0.025f * H + 1;
    c.Fill([&](Vec2 p) { return SdEllipse(p, {x, y}, {2.2f * r, r}); }, WithAlpha(Darker(tint, 0.18f), 0.5f), 1.2f,
           {x - 3 * r, y - 2 * r}, {x + 3 * r, y + 2 * r});
  }
}

}  // namespace Kinnoli::Sdl::Paint
