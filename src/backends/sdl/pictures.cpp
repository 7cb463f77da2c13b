/*
 * Draws named pictures and text labels in software and keeps them as SDL textures, one per name,
 * size and look. Get and Label look up an entry, Choose then picks a kept variant or has Make draw
 * one, and Make sends the pixels from Render through fading and turning to Upload. Jigsaw pieces
 * take a detour through Whole or Compose, which keep the big pictures that pieces are cut from.
 * Images stay premultiplied floats until Upload turns them into straight-alpha bytes. BeginFrame
 * has to run once per frame, because its counter decides which variants are stale and which
 * requests count as repeated.
 */
#include "backends/sdl/pictures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <span>
#include <string_view>
#include <type_traits>

#include "platform/log.h"
#include "platform/picture_cut.h"
#include "platform/composed_picture.h"

namespace Kinnoli::Sdl {
namespace {

constexpr int kMaxSide = 2560;            // bigger asks are drawn at this and stretched by SDL
constexpr int kEmojiPointSize = 109;      // Noto Color Emoji has a single bitmap strike
// Textures are released by BeginFrame once their lastAsked lies more than this many frames back.
// The sweep runs on every 60th frame, so a texture can outlive the limit by up to 59 frames.
constexpr long long kKeepFrames = 600;    // a texture nobody asked for in 10 s at 60 Hz goes
// A soft limit: Choose makes room by dropping the oldest variant, but lets the list grow past this
// number when the oldest one was already asked for in the current frame.
constexpr size_t kVariantsPerEntry = 96;  // a menu of two dozen tile colours, with room for tweens
constexpr float kPi = std::numbers::pi_v<float>;

// ------------------------------------------------------------------ colours

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, Clamp01(t)); }
Color Lighter(Color c, float t) { return Mix(c, {1, 1, 1, c.a}, t); }
// Scales the channels towards black and keeps alpha: t = 0.35 leaves 65 percent of each channel.
// Unlike Lighter, t is not clamped here, so it has to stay within 0..1.
Color Darker(Color c, float t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }
Color Tinted(Color base, Color tint) { return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a}; }
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
// An S-shaped ramp from 0 at e0 to 1 at e1, flat at both ends. The edges may be given in falling
// order: Smooth(-0.7, -1, x) grows as x moves left and gives 0.5 at x = -0.85. The two edges must
// differ, as their difference is the divisor.
float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

std::uint32_t Hash(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// ------------------------------------------------------------------ images and distance fields

// Premultiplied RGBA in floats, rows top to bottom.
struct Image {
  int w = 0, h = 0;
  // Four floats per pixel, so its length is w * h * 4. Colour channels are already multiplied by
  // alpha, which lets resampling and layering treat the four channels alike.
  std::vector<float> px;
  Image() = default;
  // Starts out fully transparent, which the drawing and resampling code counts on: pixels it skips
  // are left as they are.
  Image(int aw, int ah) : w(aw), h(ah), px(static_cast<size_t>(aw) * static_cast<size_t>(ah) * 4, 0.0f) {}
  // Points at the four channels of one pixel. There is no bounds check, so callers clip or clamp x
  // and y first.
  float* at(int x, int y) {
    return &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
  }
  const float* at(int x, int y) const {
    return &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
  }
};

float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// Turns counter-clockwise with y up: (1, 0) by 90 degrees becomes (0, 1). To draw a shape turned
// by some angle, a distance function has to turn the point the other way.
Vec2 Rotate(Vec2 p, float degrees) {
  float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Signed distances in pixels: negative inside.
float SdCircle(Vec2 p, Vec2 c, float r) { return Len(p - c) - r; }
// The rounding is capped at the shorter half side, so an oversized radius gives a pill and not a
// broken outline. With half {10, 5}, radius 2 and the point (13, 0) from the centre, q is (5, -3),
// the outside part is 5 long, and 5 - 2 = 3 pixels is the distance.
float SdBox(Vec2 p, Vec2 c, Vec2 half, float radius) {
  radius = std::min({radius, half.x, half.y});
  Vec2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
  Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
// An estimate from the ellipse equation and its gradient, exact on the axes and close near the
// outline, where the edge blending needs it. With radii {10, 5} and the point (0, 10), k0 = 2 and
// k1 = 0.4, giving 2 * 1 / 0.4 = 5. At the very centre k1 is 0, so the shorter radius stands in.
// Both radii must be above zero.
float SdEllipse(Vec2 p, Vec2 c, Vec2 r) {
  Vec2 d = p - c;
  float k0 = Len({d.x / r.x, d.y / r.y});
  float k1 = Len({d.x / (r.x * r.x), d.y / (r.y * r.y)});
  return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(r.x, r.y);
}
// Unsigned distance to the nearest point of the segment; callers subtract half a line width to get
// a stroke with round ends. The small floor under the divisor keeps a segment of zero length
// usable, as a single point.
float SdSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 pa = p - a, ba = b - a;
  float h = Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f));
  return Len(pa - ba * h);
}
// Takes the nearest of the segments between neighbouring points. With fewer than two points the
// distance stays 1e9, so nothing gets painted.
float SdPolyline(Vec2 p, std::span<const Vec2> pts) {
  float d = 1e9f;
  for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SdSegment(p, pts[i - 1], pts[i]));
  return d;
}
// Works on squared distances and takes one square root at the end. The sign flips for each edge
// that a horizontal line from the point crosses, so an odd number of crossings means inside, and
// the corners may run in either direction. There must be at least one corner, since v[0] is read
// straight away.
float SdPolygon(Vec2 p, std::span<const Vec2> v) {
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    Vec2 b = w - e * Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-6f));
    d = std::min(d, Dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// A drawing surface in pixel units with the origin at its centre and y up.
class Canvas {
 public:
  // hw and hh are half the size in pixels, so the canvas spans -hw..hw and -hh..hh, and shapes can
  // place their parts as fractions of them.
  Canvas(int w, int h) : img(w, h), hw(static_cast<float>(w) / 2), hh(static_cast<float>(h) / 2) {}
  Image img;
  float hw, hh;
  // Half the shorter side. Line widths, shadows and round parts are measured in it, so they keep
  // their proportions when the canvas is much wider than tall.
  float unit() const { return std::min(hw, hh); }

  /// Paints `paint(p)` where `dist(p)` < 0, the edge blended over `soft` pixels, within the box lo..hi.
  template <class Dist, class Paint>
  void Fill(Dist dist, Paint paint, float soft = 1, Vec2 lo = {-1e9f, -1e9f}, Vec2 hi = {1e9f, 1e9f}) {
    // The limits lo..hi only save work: pixels outside are not tested, so the box has to enclose
    // the whole shape. It is padded by `soft`, more than the half of `soft` by which the edge
    // spills outwards. Rows count downwards while y goes up, so hi.y gives the first row: at
    // height 100 with hi.y = 40 and soft = 1 that is row 50 - 40 - 1 = 9. The default bounds of
    // 1e9 still fit an int.
    int x0 = std::max(0, static_cast<int>(std::floor(lo.x + hw - soft)));
    int x1 = std::min(img.w, static_cast<int>(std::ceil(hi.x + hw + soft)));
    int y0 = std::max(0, static_cast<int>(std::floor(hh - hi.y - soft)));
    int y1 = std::min(img.h, static_cast<int>(std::ceil(hh - lo.y + soft)));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // Samples at the pixel's middle, hence the 0.5, and flips the row number into a y that
        // grows upwards.
        Vec2 p{static_cast<float>(x) + 0.5f - hw, hh - (static_cast<float>(y) + 0.5f)};
        // Half covered exactly on the outline, with the blend reaching soft / 2 to either side.
        // With soft = 2, distance -1 gives 1, distance 0 gives 0.5 and distance 1 gives 0.
        float cover = Clamp01(0.5f - dist(p) / soft);
        if (cover <= 0) continue;
        Color c;
        // The paint is either one colour or a function of the point, decided at compile time. A
        // plain colour has to arrive with the type Color itself, since a braced list could not be
        // deduced.
        if constexpr (std::is_same_v<Paint, Color>)
          c = paint;
        else
          c = paint(p);
        // Paint colours carry straight alpha while the image is premultiplied, so the colour is
        // multiplied by its alpha and coverage here before it is laid over what is already there.
        // Layers therefore build up in the order of the Fill calls.
        float a = c.a * cover;
        float* d = img.at(x, y);
        d[0] = c.r * a + d[0] * (1 - a);
        d[1] = c.g * a + d[1] * (1 - a);
        d[2] = c.b * a + d[2] * (1 - a);
        d[3] = a + d[3] * (1 - a);
      }
  }
  /// `dist` worked out once per pixel: a costly outline then reads back for free, layer after layer.
  /// Points off the canvas read as far outside.
  template <class Dist>
  auto Baked(Dist dist) {
    // The table is shared by the copies of the returned function and lives as long as any of them.
    // `dist` runs only while the table is filled, so what it refers to may go away afterwards.
    auto field = std::make_shared<std::vector<float>>(static_cast<size_t>(img.w) * static_cast<size_t>(img.h));
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x)
        (*field)[static_cast<size_t>(y) * static_cast<size_t>(img.w) + static_cast<size_t>(x)] =
            dist(Vec2{static_cast<float>(x) + 0.5f - hw, hh - (static_cast<float>(y) + 0.5f)});
    // Reads the cell the point falls in, without interpolation. Fill asks at pixel centres, where
    // the table was sampled, so it gets the exact value; a shifted question, as from Shadow, is
    // off by less than a pixel.
    return [field, w = img.w, h = img.h, hx = hw, hy = hh](Vec2 p) {
      int x = static_cast<int>(std::floor(p.x + hx)), y = static_cast<int>(std::floor(hy - p.y));
      if (x < 0 || y < 0 || x >= w || y >= h) return 1e9f;
      return (*field)[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
  }
  /// A soft dark copy of a shape, moved down by `drop` pixels.
  template <class Dist>
  void Shadow(Dist dist, float drop, float blur, float alpha = 0.22f) {
    // Asks the shape about a point `drop` higher, which moves the picture of it down by that much.
    // The blur is simply a wide soft edge, half of it inside the outline. It has to be drawn
    // before the shape that casts it.
    Fill([&](Vec2 p) { return dist({p.x, p.y + drop}); }, Color{0.1f, 0.12f, 0.25f, alpha}, blur);
  }
};

// Vertical gradient paint: `bottom` at y = -half, `top` at y = +half.
auto Vertical(Color bottom, Color top, float half) {
  // Captures by value, as the returned paint outlives this call. With half = 50, y = -50 gives
  // `bottom`, 0 the even mix and 50 `top`; Mix clamps whatever lies beyond.
  return [=](Vec2 p) { return Mix(bottom, top, (p.y / half + 1) / 2); };
}

// A friendly filled shape: soft shadow, darker outline, top-lit gradient, a gloss highlight.
template <class Dist>
void Badge(Canvas& c, Dist dist, Color tint, float gloss = 0.28f) {
  // The layers go from back to front. Subtracting from a distance grows a shape, adding shrinks
  // it: the outline is the shape grown by 0.035 u, and the face drawn over it leaves just that rim
  // showing. The gloss takes the max of two distances, which keeps what lies inside both, here the
  // shrunken shape and an ellipse near the top. In the same way min joins two shapes, and max with
  // a negated distance cuts one out.
  float u = c.unit();
  c.Shadow(dist, 0.05f * u, 0.1f * u);
  c.Fill([&](Vec2 p) { return dist(p) - 0.035f * u; }, Darker(tint, 0.35f));
  c.Fill(dist, Vertical(Darker(tint, 0.08f), Lighter(tint, 0.3f), c.hh));
  c.Fill(
      [&](Vec2 p) {
        return std::max(dist(p) + 0.1f * u, SdEllipse(p, {-0.12f * c.hw, 0.5f * c.hh}, {0.45f * c.hw, 0.2f * c.hh}));
      },
      Color{1, 1, 1, gloss}, 0.06f * u + 1);
}

std::vector<Vec2> ArcPoints(Vec2 centre, Vec2 radius, float fromDeg, float toDeg, int steps) {
  // Gives steps + 1 points with both ends included, so steps must be above zero. The angles run
  // counter-clockwise from the right, and fromDeg may be the larger one to go clockwise. From 190
  // to 350 the arc passes 270, its lowest point, which makes a smile.
  std::vector<Vec2> pts;
  for (int i = 0; i <= steps; ++i) {
    float a = Lerp(fromDeg, toDeg, static_cast<float>(i) / static_cast<float>(steps)) * kDegToRad;
    pts.push_back({centre.x + radius.x * std::cos(a), centre.y + radius.y * std::sin(a)});
  }
  return pts;
}

// ------------------------------------------------------------------ the shapes

void DrawSky(Canvas& c, Color tint) {
  // A constant far-inside distance covers each pixel fully, which is how backgrounds are filled
  // here.
  c.Fill([](Vec2) { return -1e9f; }, Vertical(Lighter(tint, 0.55f), Darker(tint, 0.1f), c.hh));
  // Fluffy clouds across the top, clear of the corner buttons.
  struct Cloud {
    // Centre as a share of the half canvas, and a size factor.
    float x, y, s;
  };
  constexpr Cloud clouds[] = {{-0.5f, 0.76f, 1.0f}, {0.12f, 0.84f, 0.8f}, {0.66f, 0.62f, 1.15f}, {-0.22f, 0.5f, 0.6f}};
  for (const Cloud& k : clouds) {
    // Sized by the height alone, so a very wide sky gets the same clouds spread further apart. On
    // a canvas 400 pixels high a factor of 1 gives s = 30 pixels.
    float s = 0.075f * static_cast<float>(c.img.h) * k.s;
    Vec2 o{k.x * c.hw, k.y * c.hh};
    auto dist = [=](Vec2 p) {
      float d = SdBox(p, o + Vec2{0.15f * s, -0.2f * s}, {1.25f * s, 0.35f * s}, 0.35f * s);
      d = std::min(d, SdCircle(p, o + Vec2{-0.65f * s, 0.05f * s}, 0.55f * s));
      d = std::min(d, SdCircle(p, o + Vec2{0.0f, 0.35f * s}, 0.72f * s));
      d = std::min(d, SdCircle(p, o + Vec2{0.75f * s, 0.15f * s}, 0.55f * s));
      return d;
    };
    // A box round the cloud, so that Fill visits only the pixels near it. The puffs reach 1.4 s to
    // the right, 1.2 s to the left, 1.07 s up and 0.55 s down, all within it; a bigger puff would
    // need a bigger box or it would be cut off straight.
    Vec2 lo = o - Vec2{2 * s, 1.2f * s}, hi = o + Vec2{2 * s, 1.4f * s};
    c.Fill(dist, Vertical(Color{0.9f, 0.94f, 1, 0.8f}, Color{1, 1, 1, 0.92f}, 1), 1.5f, lo, hi);
    (void)hi;
  }
}

void DrawWater(Canvas& c, Color tint) {
  float H = static_cast<float>(c.img.h), W = static_cast<float>(c.img.w);
  // The wavelength is at least eight times the amplitude, so the waves stay gentle on a narrow
  // canvas. Gentle slopes matter because the height above the curve is used as if it were the
  // distance to it. At 1000 by 100 pixels the amplitude is 3.5 and the wavelength 110.
  float amp = 0.035f * H, wave = std::max(0.11f * W, 8 * amp);
  // The crests stop 1.5 pixels below the top edge and the troughs lie two amplitudes lower, so the
  // surface never touches the canvas edge and its soft edge is not cut.
  auto top = [&](float x, float phase) { return c.hh - 1.5f - amp * (1 + std::sin(2 * kPi * x / wave + phase)); };
  c.Fill([&](Vec2 p) { return p.y - top(p.x, 0); }, Vertical(Darker(tint, 0.3f), Lighter(tint, 0.18f), c.hh));
  float band = 0.045f * H;
  // The max of two half-planes leaves the strip between the surface and a line `band` below it: a
  // light crest that follows the waves.
  c.Fill([&](Vec2 p) { return std::max(p.y - top(p.x, 0), top(p.x, 0) - band - p.y); },
         WithAlpha(Lighter(tint, 0.6f), 0.95f));
  // Gentle wave lines further down.
  for (int i = 1; i <= 3; ++i) {
    float y = -0.24f * H * static_cast<float>(i);
    float thick = 0.012f * H + 1;
    // Taking the absolute height above a curve and subtracting a thickness turns the curve into a
    // line of twice that thickness. The stretched x and the shifted phase keep the lines from
    // running parallel to the surface.
    c.Fill([&](Vec2 p) { return std::fabs(p.y - (top(p.x * 1.3f, 1.7f * static_cast<float>(i)) + y)) - thick; },
           WithAlpha(Lighter(tint, 0.45f), 0.35f - 0.06f * static_cast<float>(i)), 1.5f);
  }
  // Little sparkles on the surface.
  for (int i = 0; i < 14; ++i) {
    // One hash supplies several loose numbers by reading different bits of it, a pattern used for
    // the scattered details of the other scenes too. If h % 1000 is 750, x is (0.75 - 0.5) * 1.9 =
    // 0.475 of the half width. Changing the text that is hashed moves the details.
    std::uint32_t h = Hash("water" + std::to_string(i));
    float x = (static_cast<float>(h % 1000) / 1000 - 0.5f) * 1.9f * c.hw;
    float y = c.hh - 0.22f * H - static_cast<float>((h >> 10) % 1000) / 1000 * 0.6f * H;
    float len = 0.02f * W * (0.6f + static_cast<float>((h >> 20) % 100) / 100);
    // The function refers to loop variables, which works because Fill calls it only before
    // returning.
    c.Fill(
        [&](Vec2 p) {
          return SdSegment(p, {x - len, y}, {x + len, y}) - 0.008f * H - 0.8f;
        },
        Color{1, 1, 1, 0.4f}, 1.2f, {x - len - 4, y - 4}, {x + len + 4, y + 4});
  }
}

void DrawBoat(Canvas& c, Color tint) {
  // Normalised outline: a deck that lifts into a bow on the right, a round belly.
  auto deck = [](float x) { return 0.7f + 0.25f * Smooth(0.5f, 1.0f, x) + 0.1f * Smooth(-0.7f, -1.0f, x); };
  // The power has a fractional exponent, so the absolute value is needed: a negative base would
  // give NaN.
  auto belly = [](float x) {
    return -0.86f + 1.2f * std::pow(std::fabs(x - 0.02f), 3.2f) + 0.5f * Smooth(0.6f, 1.0f, x);
  };
  std::vector<Vec2> hull;
  constexpr int kSteps = 28;
  const float sx = c.hw * 0.93f, sy = c.hh * 0.9f;
  // The outline runs along the deck from left to right and comes back along the belly from right
  // to left, so the polygon closes without crossing itself.
  for (int i = 0; i <= kSteps; ++i) {
    float x = Lerp(-0.97f, 0.98f, static_cast<float>(i) / kSteps);
    hull.push_back({x * sx, deck(x) * sy});
  }
  for (int i = kSteps; i >= 0; --i) {
    float x = Lerp(-0.97f, 0.98f, static_cast<float>(i) / kSteps);
    // The belly curve rises towards the bow and would come too near the deck, so the hull is held
    // at least 0.3 thick. At x = 0.98 the belly would be at about 0.69 and the deck is at about
    // 0.95, so 0.65 is used.
    hull.push_back({x * sx, std::min(belly(x), deck(x) - 0.3f) * sy});
  }
  float r = 0.06f * c.hh;
  // The polygon has 58 corners and seven layers ask for its distance, so it is worked out once per
  // pixel. Subtracting r rounds its corners.
  auto body = c.Baked([&](Vec2 p) { return SdPolygon(p, hull) - r; });
  c.Shadow(body, 0.05f * c.hh, 0.1f * c.hh, 0.18f);
  c.Fill([&](Vec2 p) { return body(p) - 0.05f * c.hh; }, Darker(tint, 0.45f));
  c.Fill(body, Vertical(Darker(tint, 0.22f), Lighter(tint, 0.18f), c.hh));
  // `from` and `to` are depths below the deck line as shares of sy, and a negative one lies above
  // it. The max with the body keeps the band inside the hull.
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

void DrawButton(Canvas& c, Color tint) {
  float u = c.unit();
  Vec2 half{c.hw - 0.07f * u, c.hh - 0.09f * u};
  float r = 0.3f * std::min(half.x, half.y);
  float lip = 0.06f * u;
  // Returns a box moved up by dy. The inner function copies what it uses, as dy is gone once the
  // outer call returns. With u = 100 the lip is 6: one box sits 3 lower and one 3 higher, so 6
  // pixels of the darker one show below the face, and shortening both by 3 keeps them within
  // `half`.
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

// The face is the card shrunk by 0.035 u and laid over it, so the rim is whatever the face leaves
// uncovered. DrawCard and DrawCover differ in the colours they pass and in what is drawn on top.
void DrawCardBase(Canvas& c, Color rim, Color bottom, Color top) {
  float u = c.unit();
  Vec2 half{c.hw - 0.06f * u, c.hh - 0.07f * u};
  float r = 0.16f * std::min(half.x, half.y);
  auto card = [&](Vec2 p) { return SdBox(p, {0, 0.01f * u}, half, r); };
  c.Shadow(card, 0.035f * u, 0.08f * u, 0.2f);
  c.Fill(card, rim);
  c.Fill([&](Vec2 p) { return card(p) + 0.035f * u; }, Vertical(bottom, top, c.hh));
}

void DrawCard(Canvas& c, Color tint) {
  DrawCardBase(c, Tinted({0.84f, 0.86f, 0.93f, 1}, tint), Tinted({0.95f, 0.96f, 1, 1}, tint),
               Tinted({1, 1, 1, 1}, tint));
}

// A question mark of height ~2 s, centred.
void DrawQuestion(Canvas& c, float s, Color ink) {
  // The arc starts at the left, goes clockwise over the top and ends at the lower right, and two
  // more points bring the stroke back to the middle and down. The dot is a separate circle that
  // joins in the distance below.
  std::vector<Vec2> hook = ArcPoints({0, 0.38f * s}, {0.36f * s, 0.36f * s}, 165, -60, 20);
  hook.push_back({0.02f * s, -0.12f * s});
  hook.push_back({0.02f * s, -0.3f * s});
  auto mark = [&](Vec2 p) {
    return std::min(SdPolyline(p, hook) - 0.13f * s, SdCircle(p, {0.02f * s, -0.66f * s}, 0.15f * s));
  };
  c.Fill(
      [&](Vec2 p) {
        // Shifting the question up and left moves the soft copy down and to the right of the mark.
        return mark({p.x - 0.04f * s, p.y + 0.06f * s});
      },
      Color{0.2f, 0.2f, 0.45f, 0.25f}, 0.05f * s + 1);
  c.Fill(mark, ink);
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

// Draws the shared disc and lays `symbol` on it twice, first faint and 0.03 u lower as a shadow,
// then in white. `symbol` is a distance in pixels with the origin at the canvas centre. The gloss
// comes last, so it passes over the symbol as well.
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

// An egg, narrower at the top, of radii `r` around `o`.
float SdEgg(Vec2 p, Vec2 o, Vec2 r) {
  Vec2 d = p - o;
  // Widths are scaled before the ellipse is measured: at the top the factor is 0.86, so the egg is
  // 14 percent narrower there than the ellipse, and at the bottom 1.14, so it is wider. The result
  // is an estimate, good enough for blending the edge.
  float narrow = 1 - 0.14f * std::clamp(d.y / r.y, -1.0f, 1.0f);
  return SdEllipse({d.x / narrow, d.y}, {0, 0}, r);
}

void DrawEggCracked(Canvas& c, Color tint) {
  // The colours of the whole egg the emoji font draws, so the two read as one egg; pale inside.
  Color shell = Tinted({0.96f, 0.64f, 0.36f, 1}, tint), edge = Tinted({0.74f, 0.4f, 0.2f, 1}, tint);
  Color inside = Tinted({1, 0.93f, 0.8f, 1}, tint), spot = Tinted({0.8f, 0.4f, 0.28f, 1}, tint);
  Vec2 o{0, -0.3f * c.hh}, r{0.72f * c.hw, 0.66f * c.hh};
  float y0 = o.y + 0.12f * c.hh, tooth = 0.1f * c.hh, pitch = 0.3f * c.hw;
  // The expression swings between -1 and 1 once per pitch, so the crack runs between y0 - tooth
  // and y0 + tooth. At x = 0 the phase is 0.25 and the height is y0; a quarter pitch further it is
  // 0.5 and the height is y0 + tooth.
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
  // The two parts are lambdas of different types, so they are wrapped in std::function to share
  // one loop.
  for (auto part : {std::function<float(Vec2)>(cup), std::function<float(Vec2)>(lid)}) {
    c.Fill([&](Vec2 p) { return part(p) - 0.03f * u; }, edge);
    c.Fill(part, Vertical(Darker(shell, 0.12f), Lighter(shell, 0.15f), c.hh));
  }
  // Speckles and a shine.
  constexpr Vec2 spots[] = {{-0.35f, -0.55f}, {0.3f, -0.7f}, {0.08f, -0.42f}, {0.45f, -0.38f}, {-0.12f, -0.82f}};
  for (Vec2 sp : spots) {
    Vec2 at{sp.x * c.hw, sp.y * c.hh};
    // The max with the cup cuts off a speckle that would stick out over the crack or the outline.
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

void DrawHead(Canvas& c, Color tint) {
  float u = c.unit(), r = 0.9f * u;
  auto face = [&](Vec2 p) { return SdCircle(p, {0, 0}, r); };
  c.Shadow(face, 0.04f * u, 0.08f * u, 0.15f);
  c.Fill([&](Vec2 p) { return face(p) - 0.03f * u; }, Darker(tint, 0.28f));
  Vec2 light{-0.3f * r, 0.35f * r};
  // Shades by distance from a point at the upper left instead of by height, which makes the disc
  // look round. The mix reaches the darker end 1.4 r away from that point.
  c.Fill(face, [&](Vec2 p) { return Mix(Lighter(tint, 0.3f), Darker(tint, 0.07f), Len(p - light) / (1.4f * r)); });
  for (float side : {-1.0f, 1.0f})
    c.Fill(
        [&](Vec2 p) {
          return SdEllipse(p, {side * 0.58f * r, -0.22f * r}, {0.2f * r, 0.13f * r});
        },
        Color{1, 0.45f, 0.5f, 0.35f}, 0.1f * r);
  // A little curl of hair on top.
  std::vector<Vec2> curl = ArcPoints({0.06f * r, 0.9f * r}, {0.13f * r, 0.12f * r}, 200, -80, 14);
  c.Fill([&](Vec2 p) { return SdPolyline(p, curl) - 0.045f * r; }, Darker(tint, 0.4f));
}

void DrawEye(Canvas& c, Color tint) {
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, 0}, {0.9f * c.hw, 0.92f * c.hh}); }, tint);
  c.Fill(
      [&](Vec2 p) {
        return SdCircle(p, {0.28f * c.hw, 0.34f * c.hh}, 0.28f * std::min(c.hw, c.hh));
      },
      Color{1, 1, 1, 0.95f});
}

void DrawStroke(Canvas& c, const std::vector<Vec2>& pts, float radius, Color tint) {
  c.Fill([&](Vec2 p) { return SdPolyline(p, pts) - radius; }, tint);
}

void DrawEyeWink(Canvas& c, Color tint) {
  // The centre lies below the canvas middle and the arc runs over the top, so the lid curves
  // upwards. Its highest point is at -0.6 + 1.05 = 0.45 of the half height, and the stroke adds
  // 0.26 to that.
  DrawStroke(c, ArcPoints({0, -0.6f * c.hh}, {0.7f * c.hw, 1.05f * c.hh}, 5, 175, 24), 0.26f * c.hh, tint);
}

void DrawSmile(Canvas& c, Color tint) {
  // The mirror case of the wink: the arc passes through its lowest point, 0.42 - 1 = -0.58 of the
  // half height, and the stroke takes it down to -0.78.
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
  // The corners are moved inwards by k and the distance is then reduced by k, which grows the
  // polygon back with rounded corners. The diamond, the star and the regular polygons use the same
  // trick, so a change of k has to be made in both places.
  float u = c.unit(), k = 0.06f * u;
  std::vector<Vec2> v{
      {0, 0.8f * c.hh - k}, {-0.84f * c.hw + k, -0.72f * c.hh + k}, {0.84f * c.hw - k, -0.72f * c.hh + k}};
  Badge(
      c, [&](Vec2 p) { return SdPolygon(p, v) - k; }, tint);
}
void DrawStar(Canvas& c, Color tint) {
  float u = c.unit(), k = 0.05f * u;
  std::vector<Vec2> v;
  // Ten corners 36 degrees apart, starting straight up, alternate between the tips at 0.88 u and
  // the inner corners at 0.4 u.
  for (int i = 0; i < 10; ++i) {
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
  // Samples a heart curve given by sines and cosines. The cube keeps the sign of the sine, so both
  // halves appear. At the bottom tip, t = pi, y is -13 - 5 + 2 - 1 = -17; adding 2.5 roughly
  // centres the curve before it is scaled to the canvas.
  for (int i = 0; i < 64; ++i) {
    float t = 2 * kPi * static_cast<float>(i) / 64;
    float x = 16 * std::pow(std::sin(t), 3.0f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    v.push_back({x / 17 * 0.88f * u, (y + 2.5f) / 16 * 0.88f * u});
  }
  Badge(
      c, [&](Vec2 p) { return SdPolygon(p, v); }, tint);
}

// ---- the good-night scene

// Deep blue above, a violet glow at the horizon, and faint far stars.
void DrawNightSky(Canvas& c, Color tint) {
  const Color top = Tinted({0.06f, 0.08f, 0.24f, 1}, tint), low = Tinted({0.3f, 0.24f, 0.5f, 1}, tint);
  c.Fill([](Vec2) { return -1e9f; }, Vertical(low, top, c.hh));
  const float H = static_cast<float>(c.img.h);
  for (int i = 0; i < 70; ++i) {
    std::uint32_t h = Hash("night" + std::to_string(i));
    float x = (static_cast<float>(h % 1000) / 1000 - 0.5f) * 2 * c.hw;
    // Stars keep to the upper half, from a tenth of the half height to the top. The constant 0.4
    // in the radius keeps them visible on a small canvas, where the share of the height shrinks
    // towards nothing.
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
           // Squaring the falloff makes the light fade gently into nothing: halfway out a quarter
           // of the middle's opacity is left.
           float k = 1 - std::min(1.0f, Len(p) / r);
           return WithAlpha(tint, tint.a * k * k);
         });
}

// A soft rounded hill filling the bottom, lit from above by the moon.
void DrawNightHill(Canvas& c, Color tint) {
  // A parabola with its crest at 0.75 of the half height in the middle, falling to 0.2 at the two
  // sides.
  auto top = [&](float x) { return c.hh * (0.75f - 0.55f * (x / c.hw) * (x / c.hw)); };
  auto hill = [&](Vec2 p) { return p.y - top(p.x); };
  c.Fill(hill, Vertical(Darker(tint, 0.45f), Lighter(tint, 0.12f), c.hh), 1.5f);
  c.Fill([&](Vec2 p) { return std::max(hill(p), top(p.x) - 0.06f * c.hh - p.y); }, WithAlpha(Lighter(tint, 0.4f), 0.5f), 2);
}

// A bear's head asleep on its pillow: closed eyes, rosy cheeks, a small smile.
void DrawSleepingBear(Canvas& c, Color tint) {
  const float u = c.unit();
  const Color fur = Tinted({0.62f, 0.42f, 0.26f, 1}, tint), light = Lighter(fur, 0.45f), ink{0.22f, 0.13f, 0.1f, 1};
  // Head and ears are joined into one distance so that the shadow and the outline go round them
  // together, with no line where an ear meets the head.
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
    // The hem lies at `hem` in the middle and dips by `bump` half a wave to either side. With u =
    // 100 the wave is 110 pixels long and dips 18.
    float scallop = hem - bump * 0.5f * (1 - std::cos(2 * kPi * p.x / (1.1f * u)));
    // The box reaches past the bottom of the canvas, so the quilt has no lower edge in view, and
    // its top lies above the hem, so the scallops decide the upper edge. What the box adds are the
    // rounded sides.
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
    // Dots are trimmed 0.05 u inside the quilt's edge, so they look printed on the cloth.
    c.Fill([&](Vec2 p) { return std::max(SdCircle(p, o, r), quilt(p) + 0.05f * u); }, Color{1, 1, 1, 0.55f}, 1.2f,
           o - Vec2{r + 2, r + 2}, o + Vec2{r + 2, r + 2});
  }
  c.Fill([&](Vec2 p) { return std::max(quilt(p), hem - 0.14f * u - bump - p.y); }, WithAlpha(Lighter(cloth, 0.5f), 0.6f));
}

// The corners of a regular polygon of `sides` sides round `centre`, the first at `startDeg`.
std::vector<Vec2> RegularPolygon(int sides, float radius, float startDeg, Vec2 centre) {
  // Corners run counter-clockwise. Callers pass the radius already reduced by the rounding they
  // add back in the distance.
  std::vector<Vec2> v;
  for (int i = 0; i < sides; ++i) {
    float a = (startDeg + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * kDegToRad;
    v.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return v;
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
        // A disc with a second disc cut out of its upper right, leaving the crescent.
        return std::max(SdCircle(p, {0, 0}, 0.86f * u), -SdCircle(p, {0.42f * u, 0.22f * u}, 0.7f * u));
      },
      tint);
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
    // Blends along x and not y: darker at the left edge of the canvas, lighter towards the right.
    c.Fill(sail, [&](Vec2 p) { return Mix(Darker(tint, 0.1f), Lighter(tint, 0.5f), (p.x / W + 1) / 2); });
  }
  // A stripe across the big sail.
  c.Fill([&](Vec2 p) { return std::max(sailMain(p) + 0.02f * u, std::fabs(p.y + 0.35f * H) - 0.07f * H); },
         Color{1, 1, 1, 0.75f});
  c.Fill([&](Vec2 p) { return SdPolygon(p, flag) - 0.01f * u; }, Color{0.95f, 0.3f, 0.3f, 1});
}

// A playful water jet: a column that widens into a crown of drops. Drawn in the tint's blues.
void DrawFountain(Canvas& c, Color tint) {
  float W = c.hw, H = c.hh, u = c.unit();
  Color water = Tinted({0.55f, 0.82f, 1, 0.95f}, tint), foam{1, 1, 1, 0.9f};
  auto column = [&](Vec2 p) {
    // The half width grows from 0.12 W at the foot to 0.22 W near the top. The column stops at 0.5
    // H, where the crown's middle circle, centred at 0.55 H, covers its flat end.
    float t = Clamp01((p.y + H) / (1.5f * H));  // 0 at the foot, 1 near the top
    float half = (0.12f + 0.1f * t) * W;
    return std::max(std::fabs(p.x) - half, std::max(-H - p.y, p.y - 0.5f * H));
  };
  auto crown = [&](Vec2 p) {
    float d = SdCircle(p, {0, 0.55f * H}, 0.3f * u);
    for (float side : {-1.0f, 1.0f}) {
      d = std::min(d, SdCircle(p, {side * 0.32f * W, 0.48f * H}, 0.2f * u));
      d = std::min(d, SdCircle(p, {side * 0.58f * W, 0.3f * H}, 0.14f * u));
    }
    return d;
  };
  auto jet = [&](Vec2 p) { return std::min(column(p), crown(p)); };
  c.Fill([&](Vec2 p) { return jet(p) - 0.03f * u; }, Darker(water, 0.2f));
  c.Fill(jet, Vertical(water, Lighter(water, 0.45f), H));
  c.Fill([&](Vec2 p) { return std::max(jet(p) + 0.05f * u, std::fabs(p.x + 0.05f * W) - 0.03f * W); }, foam);
  for (int i = 0; i < 7; ++i) {  // loose drops falling away
    // The angles run from 25 to 157 degrees, and drops with an odd number are mirrored, so
    // neighbours in the loop land on opposite sides.
    float a = (25 + 22 * static_cast<float>(i)) * kDegToRad;
    Vec2 o{0.8f * W * std::cos(a + 0.2f), 0.82f * H * std::sin(a) - 0.05f * H};
    if (i % 2) o.x = -o.x;
    c.Fill([&](Vec2 p) { return SdCircle(p, o, 0.06f * u); }, WithAlpha(Lighter(water, 0.3f), 0.9f));
  }
}

// --- habitat backdrops: wide pictures for a 20 x 10 view, the tint shifting the ground's colour.

void DrawSkyBand(Canvas& c, Color bottom, Color top) { c.Fill([](Vec2) { return -1e9f; }, Vertical(bottom, top, c.hh)); }

// The same outline as the clouds in DrawSky, with `o` and `s` in pixels, painted in one flat
// colour. The bounds leave room for the widest puff.
void DrawCloud(Canvas& c, Vec2 o, float s) {
  auto dist = [=](Vec2 p) {
    float d = SdBox(p, o + Vec2{0.15f * s, -0.2f * s}, {1.25f * s, 0.35f * s}, 0.35f * s);
    d = std::min(d, SdCircle(p, o + Vec2{-0.65f * s, 0.05f * s}, 0.55f * s));
    d = std::min(d, SdCircle(p, o + Vec2{0.0f, 0.35f * s}, 0.72f * s));
    return std::min(d, SdCircle(p, o + Vec2{0.75f * s, 0.15f * s}, 0.55f * s));
  };
  c.Fill(dist, Color{1, 1, 1, 0.9f}, 1.5f, o - Vec2{2 * s, 1.2f * s}, o + Vec2{2 * s, 1.4f * s});
}

void DrawMeadow(Canvas& c, Color tint) {
  float W = c.hw, H = c.hh;
  DrawSkyBand(c, {0.85f, 0.95f, 1, 1}, {0.5f, 0.78f, 0.98f, 1});
  DrawCloud(c, {-0.55f * W, 0.72f * H}, 0.07f * H * 2);
  DrawCloud(c, {0.45f * W, 0.8f * H}, 0.05f * H * 2);
  Color grass = Tinted({0.5f, 0.8f, 0.35f, 1}, tint);
  // Two rolling hills behind, the meadow in front.
  c.Fill([&](Vec2 p) { return p.y - (0.05f * H + 0.12f * H * std::sin(p.x / W * 2.6f + 0.8f)); },
         Darker(grass, 0.12f));
  // The ground is painted from the back forwards: hills, meadow, fence, flowers. Each layer hides
  // the lower part of the one before, so the order matters more than the exact shapes.
  auto ground = [&](Vec2 p) { return p.y - (-0.12f * H + 0.05f * H * std::sin(p.x / W * 4.1f)); };
  c.Fill(ground, Vertical(Darker(grass, 0.05f), Lighter(grass, 0.15f), H));
  // A wooden fence along the meadow's back.
  Color wood{0.78f, 0.56f, 0.34f, 1}, woodDark{0.55f, 0.36f, 0.2f, 1};
  float railY[2] = {-0.02f * H, 0.1f * H};
  for (float y : railY)
    c.Fill([&](Vec2 p) { return std::fabs(p.y - y) - 0.022f * H; }, wood);
  // Gives 21 posts from the left edge to the right edge. Each one is drawn twice within a narrow
  // box; without the box, 42 fills would each walk through the whole picture. The box also holds
  // the outline, 1.5 pixels wider than the post.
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
    Vec2 o{(static_cast<float>(h % 1000) / 1000 - 0.5f) * 1.95f * W,
           -0.22f * H - static_cast<float>((h >> 10) % 1000) / 1000 * 0.74f * H};
    // Three bits of chance choose the radius: 1, 1.3 or 1.6 times 0.012 H.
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
  // The glow is a disc twice as wide as the sun with an edge blended over 0.2 H. It goes first, so
  // the sharp sun sits on top of it.
  c.Fill([&](Vec2 p) { return SdCircle(p, sun, 0.34f * H); }, Color{1, 0.95f, 0.7f, 0.35f}, 0.2f * H);
  c.Fill([&](Vec2 p) { return SdCircle(p, sun, 0.17f * H); }, Color{1, 0.86f, 0.3f, 1});
  Color grass = Tinted({0.9f, 0.74f, 0.36f, 1}, tint);
  c.Fill([&](Vec2 p) { return p.y - (0.02f * H + 0.06f * H * std::sin(p.x / W * 1.7f + 2)); }, Darker(grass, 0.18f));
  c.Fill([&](Vec2 p) { return p.y - (-0.1f * H + 0.03f * H * std::sin(p.x / W * 3.3f)); },
         Vertical(Darker(grass, 0.08f), Lighter(grass, 0.12f), H));
  // An acacia: a leaning trunk and a wide flat crown.
  Color bark{0.42f, 0.27f, 0.16f, 1}, leaves = Tinted({0.42f, 0.6f, 0.25f, 1}, tint);
  Vec2 foot{-0.88f * W, -0.12f * H}, fork{-0.86f * W, 0.32f * H};  // at the edge, clear of the animals
  auto trunk = [&](Vec2 p) {
    float d = SdSegment(p, foot, fork) - 0.02f * W;
    d = std::min(d, SdSegment(p, fork, fork + Vec2{-0.12f * W, 0.16f * H}) - 0.012f * W);
    return std::min(d, SdSegment(p, fork, fork + Vec2{0.14f * W, 0.15f * H}) - 0.012f * W);
  };
  c.Fill(trunk, bark);
  // The crown is one wide ellipse with a smaller one at each side, placed relative to the fork so
  // that it follows the trunk if the fork is moved.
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
    Vec2 o{(static_cast<float>(h % 1000) / 1000 - 0.5f) * 1.95f * W,
           -0.2f * H - static_cast<float>((h >> 10) % 1000) / 1000 * 0.75f * H};
    float len = 0.05f * H;
    // Three blades share one foot and lean left, upright and right. The fixed 0.6 pixel in the
    // width keeps them from vanishing in a small picture.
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
    // The rays share one slant and widen from 0.09 W at the surface to 0.18 W at the bottom. Their
    // very wide soft edge and low alpha make them melt into the water.
    float x = (-0.8f + 0.4f * static_cast<float>(i)) * W;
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
    float x0 = (-0.92f + 0.23f * static_cast<float>(i)) * W + static_cast<float>(h % 100) / 100 * 0.06f * W;
    float tall = (0.35f + static_cast<float>((h >> 8) % 100) / 100 * 0.3f) * H;
    std::vector<Vec2> stem;
    // Seventeen points along a sine make a swaying stem; the phase differs from plant to plant.
    // The floor is already painted by then, so the foot at -0.66 H shows in front of the sand.
    for (int k = 0; k <= 16; ++k) {
      float t = static_cast<float>(k) / 16;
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
    // The absolute distance to the circle turns the disc into a ring, 0.24 r wide plus one pixel.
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
  // Nearly clear in the middle, with alpha growing from 0.12 there to 0.34 at the rim, which makes
  // the disc look like a hollow ball.
  c.Fill(disc, [&](Vec2 p) { return WithAlpha(Lighter(tint, 0.5f), 0.12f + 0.22f * Clamp01(Len(p) / r)); });
  c.Fill([&](Vec2 p) { return std::fabs(disc(p) + 0.03f * u) - 0.03f * u; }, WithAlpha(Lighter(tint, 0.6f), 0.85f));
  std::vector<Vec2> glint = ArcPoints({0, 0}, {0.72f * r, 0.72f * r}, 110, 160, 12);
  c.Fill([&](Vec2 p) { return SdPolyline(p, glint) - 0.07f * u; }, Color{1, 1, 1, 0.85f});
  c.Fill([&](Vec2 p) { return SdCircle(p, {0.45f * r, -0.5f * r}, 0.07f * u); }, Color{1, 1, 1, 0.6f});
}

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
  // The handles are painted before the body, which then hides their inner ends. The rim comes
  // after the body and covers its flat top in the same way.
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
  // The front panel ends at 0.17 of the half height and the back wall at 0.92, so what shows
  // between the two is the open inside.
  auto front = [&](Vec2 p) { return SdBox(p, {0, -0.38f * c.hh}, {0.96f * c.hw, 0.55f * c.hh}, 0.14f * c.hh); };
  c.Shadow(front, 0.05f * u, 0.1f * u);
  c.Fill(back, Darker(tint, 0.45f));
  c.Fill([&](Vec2 p) { return back(p) + 0.05f * u; }, Darker(tint, 0.3f));
  c.Fill([&](Vec2 p) { return front(p) - 0.03f * u; }, Darker(tint, 0.4f));
  c.Fill(front, Vertical(Darker(tint, 0.1f), Lighter(tint, 0.25f), c.hh));
  c.Fill([&](Vec2 p) { return std::max(front(p) + 0.06f * u, std::fabs(p.y + 0.38f * c.hh) - 0.08f * c.hh); },
         WithAlpha(Lighter(tint, 0.55f), 0.8f));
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
        // The ring follows the tile's outline a little inside it, and `gap` removes parts of it by
        // angle. With u = 100 the dash is 20 and the pattern repeats after 40 pixels of arc, of
        // which 18 are painted: those within 9 of the middle of the period.
        float ring = std::fabs(tile(p) + 0.05f * u) - 0.035f * u;
        float a = std::atan2(p.y, p.x) * u;  // arc length along a circle of radius u, near enough
        float gap = std::fabs(std::fmod(std::fabs(a), 2 * dash) - dash) - 0.45f * dash;
        return std::max(ring, gap);
      },
      Darker(tint, 0.2f));
}

// Untinted helpers the renderer modulates itself: particle dots and droplets.
void DrawDot(Canvas& c, Color) {
  // The tint is ignored, because the table marks this shape as not baking it. Half a pixel is left
  // free for the soft edge, and the lower limit keeps a dot on a one-pixel canvas visible.
  float r = std::max(0.5f, c.unit() - 0.5f);
  c.Fill([&](Vec2 p) { return SdCircle(p, {0, 0}, r); }, Color{1, 1, 1, 1});
}
void DrawDrop(Canvas& c, Color) {
  float u = c.unit();
  std::vector<Vec2> tip{{0, 0.95f * c.hh}, {-0.5f * c.hw, -0.1f * c.hh}, {0.5f * c.hw, -0.1f * c.hh}};
  auto drop = [&](Vec2 p) {
    // A round body joined with a triangle for the tip. The radius is bounded by the width and by
    // the height, so the body stays inside a canvas that is narrow either way.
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
  // Twelve shapes make up the cloud, so its distance is stored once and then read by the shadow,
  // the outline and the body.
  auto body = c.Baked(cloud);
  c.Shadow(body, 0.03f * u, 0.06f * u, 0.16f);
  c.Fill([&](Vec2 p) { return body(p) - 0.025f * u; }, Darker(tint, 0.25f));
  c.Fill(body, Vertical(Darker(tint, 0.04f), Lighter(tint, 0.5f), c.hh));
}

// A round plate seen from a little above: rim, well and a shine.
void DrawPlate(Canvas& c, Color tint) {
  Vec2 r{0.94f * c.hw, 0.86f * c.hh};
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, -0.06f * c.hh}, r); }, Color{0.1f, 0.12f, 0.25f, 0.2f}, 0.08f * c.hh);
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, 0}, r); }, Darker(tint, 0.2f));
  // Each smaller ellipse sits slightly higher than the one before, which makes the well look sunk
  // and seen from above.
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, 0.02f * c.hh}, r * 0.96f); }, Lighter(tint, 0.35f));
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, 0.04f * c.hh}, r * 0.62f); }, Darker(tint, 0.06f));
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, 0.1f * c.hh}, r * 0.5f); }, tint);
  c.Fill([&](Vec2 p) { return SdEllipse(p, {-0.45f * c.hw, 0.35f * c.hh}, {0.18f * c.hw, 0.1f * c.hh}); },
         Color{1, 1, 1, 0.5f}, 0.05f * c.hh + 1);
}

// Rolling ground: two bands of soft hills across the picture, a few tufts on the front one.
void DrawHills(Canvas& c, Color tint) {
  float H = static_cast<float>(c.img.h);
  // Two sines of different length added together, so the ridge does not look regular. The tufts
  // call it with the same numbers as the front band to find the ground under them; if those change
  // in one place, they must change in the other.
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
    float y = ridge(x, 0.15f * c.hh, 0.08f * H, 2.1f) - (0.1f + static_cast<float>((h >> 10) % 100) / 160) * H;
    float s = 0.025f * H + 1;
    for (float dx : {-0.8f, 0.0f, 0.8f})
      c.Fill([&](Vec2 p) { return SdSegment(p, {x + dx * s * 0.6f, y}, {x + dx * s, y + 1.6f * s}) - 0.18f * s; },
             WithAlpha(Darker(tint, 0.35f), 0.7f), 1.2f, {x - 2 * s, y - s}, {x + 2 * s, y + 2 * s});
  }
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
  // Tray and well are the same box drawn smaller and smaller. The lighter one sits 0.004 u lower
  // and further in, leaving a thin dark line that is wider at the top and looks like the shade of
  // the rim.
  c.Fill([&](Vec2 p) { return SdBox(p, {0, 0}, half - Vec2{rim, rim}, r * 0.5f); }, Darker(tint, 0.18f));
  c.Fill([&](Vec2 p) { return SdBox(p, {0, -0.004f * u}, half - Vec2{rim + 0.008f * u, rim + 0.008f * u}, r * 0.5f); },
         Lighter(tint, 0.72f));
}

// A soft shadow on the ground, filling its box.
void DrawGroundShadow(Canvas& c, Color tint) {
  // The soft edge spreads a quarter of the half height beyond the ellipse, so the fade ends at
  // about 0.95 of the canvas and is not cut off at the top or bottom.
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0, 0}, {0.8f * c.hw, 0.7f * c.hh}); }, WithAlpha(tint, 0.9f),
         0.5f * c.hh + 1);
}

// Rolling ground filling the canvas below a gentle curve: grass, or sand when tinted so.
void DrawHill(Canvas& c, Color tint) {
  float H = static_cast<float>(c.img.h), W = static_cast<float>(c.img.w);
  auto top = [&](float x) {
    // The crest runs between 0.06 H and 0.26 H below the top edge, so the curve stays within the
    // canvas.
    return c.hh - 0.06f * H - 0.1f * H * (1 + std::sin(2 * kPi * x / (0.9f * W) + 0.8f));
  };
  c.Fill([&](Vec2 p) { return p.y - top(p.x); }, Vertical(Darker(tint, 0.2f), Lighter(tint, 0.15f), c.hh));
  c.Fill([&](Vec2 p) { return std::max(p.y - top(p.x), top(p.x) - 0.05f * H - p.y); },
         WithAlpha(Lighter(tint, 0.35f), 0.8f));
  // Tufts scattered over it.
  for (int i = 0; i < 18; ++i) {
    std::uint32_t h = Hash("tuft" + std::to_string(i));
    float x = (static_cast<float>(h % 1000) / 1000 - 0.5f) * 1.9f * c.hw;
    float y = top(x) - 0.15f * H - static_cast<float>((h >> 10) % 1000) / 1000 * 0.6f * H;
    float r = 0.025f * H + 1;
    c.Fill([&](Vec2 p) { return SdEllipse(p, {x, y}, {2.2f * r, r}); }, WithAlpha(Darker(tint, 0.18f), 0.5f), 1.2f,
           {x - 3 * r, y - 2 * r}, {x + 3 * r, y + 2 * r});
  }
}

// A street: a kerb along the top, grey tarmac, a dashed white line down the middle.
void DrawRoad(Canvas& c, Color tint) {
  float H = static_cast<float>(c.img.h), W = static_cast<float>(c.img.w);
  float kerb = 0.16f * H;
  c.Fill([](Vec2) { return -1e9f; }, Vertical(Darker(tint, 0.15f), tint, c.hh));
  c.Fill([&](Vec2 p) { return (c.hh - kerb) - p.y; }, Lighter(tint, 0.45f));
  c.Fill([&](Vec2 p) { return std::fabs(p.y - (c.hh - kerb)) - 0.015f * H - 0.5f; }, Darker(tint, 0.3f));
  float dash = 0.08f * W, gap = 0.06f * W, y = -0.1f * H, thick = 0.03f * H + 0.5f;
  // The line starts half a gap in from the left. On a road 100 pixels wide a dash is 8 and a gap
  // 6, so dashes start at -47, -33 and so on up to 37: seven of them.
  for (float x = -c.hw + gap / 2; x < c.hw; x += dash + gap)
    c.Fill([&](Vec2 p) { return SdBox(p, {x + dash / 2, y}, {dash / 2, thick}, thick); }, Color{1, 1, 1, 0.9f}, 1,
           {x - 2, y - thick - 2}, {x + dash + 2, y + thick + 2});
}

using ShapeFn = void (*)(Canvas&, Color);
// What the cache knows about a shape: the name that follows "shape:", the function that paints it
// on a canvas of the wanted size, and whether the tint goes into the pixels. When bakesTint is
// false the picture is kept white and Get ignores the tint.
struct ShapeInfo {
  std::string_view name;
  ShapeFn draw;
  bool bakesTint;
};
// A new shape needs its function and one row here. The table lasts for the whole run, so entries
// can keep plain pointers to its rows.
constexpr ShapeInfo kShapes[] = {
    {"sky", DrawSky, true},          {"water", DrawWater, true},
    {"boat", DrawBoat, true},        {"button", DrawButton, true},
    {"card", DrawCard, true},        {"cover", DrawCover, true},
    {"panel", DrawPanel, true},      {"info", DrawInfo, true},
    {"close", DrawClose, true},      {"egg_cracked", DrawEggCracked, true},
    {"head", DrawHead, true},        {"eye", DrawEye, true},
    {"eye_wink", DrawEyeWink, true}, {"smile", DrawSmile, true},
    {"circle", DrawCircle, true},    {"star", DrawStar, true},
    {"square", DrawSquare, true},    {"triangle", DrawTriangle, true},
    {"heart", DrawHeart, true},      {"rounded_rect", DrawRoundedRect, true},
    {"night_sky", DrawNightSky, true}, {"night_hill", DrawNightHill, true}, {"glow", DrawGlow, true},
    {"sleeping_bear", DrawSleepingBear, true}, {"blanket", DrawBlanket, true},
    {"dot", DrawDot, false},         {"drop", DrawDrop, false},
    {"think_bubble", DrawThinkBubble, true}, {"plate", DrawPlate, true},
    {"hills", DrawHills, true},      {"frame", DrawFrame, true},
    {"ground_shadow", DrawGroundShadow, true},
    {"diamond", DrawDiamond, true},  {"oval", DrawOval, true},
    {"pentagon", DrawPentagon, true}, {"hexagon", DrawHexagon, true},
    {"moon", DrawMoon, true},        {"sail", DrawSail, true},
    {"fountain", DrawFountain, true}, {"meadow", DrawMeadow, true},
    {"savanna", DrawSavanna, true},  {"underwater", DrawUnderwater, true},
    {"bubble", DrawBubble, true},    {"pot", DrawPot, true},
    {"pot_inside", DrawPotInside, true}, {"pot_water", DrawPotWater, true},
    {"toy_box", DrawToyBox, true},   {"hole", DrawHole, true},
    {"hill", DrawHill, true},        {"road", DrawRoad, true},
};

// A plain search from the top, which is cheap enough because Find keeps the result in the entry
// and asks once per name. Null means there is no such shape.
const ShapeInfo* FindShape(std::string_view name) {
  for (const ShapeInfo& s : kShapes)
    if (s.name == name) return &s;
  return nullptr;
}

// A stand-in for a picture that cannot be drawn: a soft rounded tile in a colour of its own.
Color FallbackColor(std::string_view picture) {
  constexpr Color palette[] = {{1, 0.6f, 0.6f, 1},   {1, 0.8f, 0.45f, 1}, {0.6f, 0.85f, 0.55f, 1},
                               {0.55f, 0.75f, 1, 1}, {0.8f, 0.65f, 1, 1}, {1, 0.65f, 0.85f, 1}};
  // Picked by the hash of the name, so one missing picture keeps the same colour wherever it
  // appears and different ones can usually be told apart.
  return palette[Hash(picture) % std::size(palette)];
}

// ------------------------------------------------------------------ emoji and resampling

std::uint32_t FirstCodePoint(std::string_view s) {
  if (s.empty()) return 0;
  // Bytes past the end read as zero, so a sequence cut short gives some code point and no read
  // outside the text.
  auto b = [&](size_t i) { return i < s.size() ? static_cast<std::uint32_t>(static_cast<unsigned char>(s[i])) : 0u; };
  // The first byte tells the length and the following bytes add six bits each. E2 9C 93 gives 2 <<
  // 12 | 1C << 6 | 13, which is U+2713. The sequence is not checked for being well formed.
  std::uint32_t c = b(0);
  if (c < 0x80) return c;
  if ((c & 0xE0) == 0xC0) return (c & 0x1F) << 6 | (b(1) & 0x3F);
  if ((c & 0xF0) == 0xE0) return (c & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
  return (c & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
}

// The surface's opaque part as a premultiplied image.
std::unique_ptr<Image> TrimmedImage(SDL_Surface* glyph) {
  // Works on a copy in a known format, with alpha in the top byte; the caller still has to free
  // `glyph`. Returns null when the copy fails or when no pixel is more than barely visible.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  auto pixel = [&](int x, int y) {
    // Rows may be padded, so the step from one to the next comes from the pitch in bytes and not
    // from the width.
    return static_cast<const Uint32*>(
        s->pixels)[static_cast<size_t>(y) * static_cast<size_t>(s->pitch / 4) + static_cast<size_t>(x)];
  };
  // Starts as an inverted box, so x1 < x0 after the loop means that nothing was found. Alpha up to
  // 8 of 255 counts as empty, so a faint haze does not make the glyph appear smaller in its box.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if ((pixel(x, y) >> 24) > 8) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  // FreeType hands colour glyphs over premultiplied and SDL_ttf 2.20 copies them as they are, so the
  // surface says straight alpha while its edges are already darkened. Taking it at its word leaves a dark
  // fringe round every emoji. No channel above alpha anywhere means premultiplied.
  bool premultiplied = true;
  for (int y = 0; y < s->h && premultiplied; ++y)
    for (int x = 0; x < s->w; ++x) {
      Uint32 v = pixel(x, y), a = v >> 24;
      if (((v >> 16) & 255) > a || ((v >> 8) & 255) > a || (v & 255) > a) {
        premultiplied = false;
        break;
      }
    }
  std::unique_ptr<Image> out;
  if (x1 >= x0) {
    out = std::make_unique<Image>(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        Uint32 v = pixel(x, y);
        float a = static_cast<float>(v >> 24) / 255;
        // Brings both kinds of surface to premultiplied floats. A straight value of 200 at alpha
        // 128 becomes 200 / 255 * 128 / 255, about 0.39; an already premultiplied one is only
        // divided by 255.
        float k = premultiplied ? 1.0f / 255 : a / 255;
        float* d = out->at(x - x0, y - y0);
        d[0] = static_cast<float>((v >> 16) & 255) * k;
        d[1] = static_cast<float>((v >> 8) & 255) * k;
        d[2] = static_cast<float>(v & 255) * k;
        d[3] = a;
      }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return out;
}

// One axis of a tent-filtered resample: `src` rows (or columns) of length n mapped to m samples, with
// destination sample i centred at source coordinate (i + 0.5 - offset) / scale.
struct Taps {
  // For destination sample i: its first source index, how many follow, and the weights, which
  // start at i * stride. The weights are the same for each row or column, so they are worked out
  // once per axis.
  std::vector<int> first, count;
  std::vector<float> weight;
  int stride = 0;
};
Taps MakeTaps(int n, int m, float scale, float offset) {
  Taps t;
  // When shrinking, the tent widens to 1 / scale so that each source pixel contributes; when
  // enlarging, a radius of 1 gives plain linear interpolation. At scale 0.25 the radius is 4 and
  // the stride 10.
  float radius = std::max(1.0f, 1 / scale);
  t.stride = static_cast<int>(std::ceil(radius)) * 2 + 2;
  t.first.resize(static_cast<size_t>(m));
  t.count.resize(static_cast<size_t>(m));
  t.weight.assign(static_cast<size_t>(m) * static_cast<size_t>(t.stride), 0.0f);
  for (int i = 0; i < m; ++i) {
    // Halving 100 samples to 50 without offset, sample 0 is centred at 0.5 with radius 2 and
    // covers -1 to 2. The tent gives 0.25, 0.75, 0.75, 0.25, or 0.125, 0.375, 0.375, 0.125 after
    // dividing by 2. Index -1 does not exist and is left out, so the edge sample ends up 0.875
    // opaque.
    float centre = (static_cast<float>(i) + 0.5f - offset) / scale - 0.5f;
    int first = static_cast<int>(std::ceil(centre - radius)), last = static_cast<int>(std::floor(centre + radius));
    auto tent = [&](int k) { return std::max(0.0f, 1 - std::fabs(static_cast<float>(k) - centre) / radius); };
    // Weights sum to one over every tap, those past the source edge included: they read as transparent,
    // which keeps the outline soft, while the inside stays exactly opaque.
    float total = 0;
    for (int k = first; k <= last; ++k) total += tent(k);
    float norm = total > 0 ? 1 / total : 0;
    int lo = std::max(0, first);
    int hi = std::min({n - 1, last, lo + t.stride - 1});
    for (int k = lo; k <= hi; ++k) t.weight[static_cast<size_t>(i * t.stride + (k - lo))] = tent(k) * norm;
    t.first[static_cast<size_t>(i)] = lo;
    // Zero where the sample lies wholly outside the source, as in the empty bars beside a picture
    // of another shape; the passes in FitInto then leave those pixels transparent.
    t.count[static_cast<size_t>(i)] = std::max(0, hi - lo + 1);
  }
  return t;
}

// `src` scaled by `scale` and centred in a w×h image.
Image FitInto(const Image& src, int w, int h) {
  // The smaller of the two ratios keeps the proportions and lets the whole source fit. A 100 by 50
  // source in 60 by 60 is scaled by 0.6 to 60 by 30, with 15 empty rows above and below. The
  // source must not be empty.
  float scale =
      std::min(static_cast<float>(w) / static_cast<float>(src.w), static_cast<float>(h) / static_cast<float>(src.h));
  float ox = (static_cast<float>(w) - static_cast<float>(src.w) * scale) / 2;
  float oy = (static_cast<float>(h) - static_cast<float>(src.h) * scale) / 2;
  Taps tx = MakeTaps(src.w, w, scale, ox), ty = MakeTaps(src.h, h, scale, oy);
  // Filters along x first and then along y. Two passes cost the sum of the two tap counts per
  // pixel instead of their product. Averaging is correct on premultiplied values: transparent
  // pixels bring in no colour of their own.
  Image rows(w, src.h);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < tx.count[static_cast<size_t>(x)]; ++k) {
        const float* s = src.at(tx.first[static_cast<size_t>(x)] + k, y);
        float wgt = tx.weight[static_cast<size_t>(x * tx.stride + k)];
        for (int ch = 0; ch < 4; ++ch) acc[ch] += s[ch] * wgt;
      }
      std::copy(acc, acc + 4, rows.at(x, y));
    }
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < ty.count[static_cast<size_t>(y)]; ++k) {
        const float* s = rows.at(x, ty.first[static_cast<size_t>(y)] + k);
        float wgt = ty.weight[static_cast<size_t>(y * ty.stride + k)];
        for (int ch = 0; ch < 4; ++ch) acc[ch] += s[ch] * wgt;
      }
      std::copy(acc, acc + 4, out.at(x, y));
    }
  return out;
}

// Multiplies a premultiplied image by a colour and an opacity.
void TintImage(Image& img, Color tint, float alpha) {
  // White at full opacity would change nothing, so the pass over the pixels is skipped.
  if (tint == Color::White() && alpha >= 1) return;
  for (size_t i = 0; i < img.px.size(); i += 4) {
    // The colour channels take the opacity too, because they are premultiplied; otherwise a faded
    // picture would come out too bright.
    img.px[i] *= tint.r * alpha;
    img.px[i + 1] *= tint.g * alpha;
    img.px[i + 2] *= tint.b * alpha;
    img.px[i + 3] *= alpha;
  }
}

// The image mirrored (optionally), then turned `degrees` counter-clockwise, in its bounding box.
Image TurnImage(const Image& src, int degrees, bool flip) {
  float r = static_cast<float>(degrees) * kDegToRad, c = std::cos(r), s = std::sin(r);
  float sw = static_cast<float>(src.w), sh = static_cast<float>(src.h);
  // The bounding box of the turned picture, with two more pixels for the soft edge that
  // interpolation adds. A 100 by 50 picture at 45 degrees needs 106.07, so 107 + 2 = 109 each way.
  // Callers have to take the new size from the result.
  int w = static_cast<int>(std::ceil(std::fabs(sw * c) + std::fabs(sh * s))) + 2;
  int h = static_cast<int>(std::ceil(std::fabs(sw * s) + std::fabs(sh * c))) + 2;
  Image out(w, h);
  // Reads outside the source are transparent, which smooths the slanted edges.
  auto sample = [&](int x, int y, int ch) {
    return x < 0 || y < 0 || x >= src.w || y >= src.h ? 0.0f : src.at(x, y)[ch];
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // To the source's own frame (y up), undoing the turn, then the mirror.
      float dx = static_cast<float>(x) + 0.5f - static_cast<float>(w) / 2;
      float dy = static_cast<float>(h) / 2 - (static_cast<float>(y) + 0.5f);
      // Walks over the destination and finds where each pixel came from, so no holes appear. The
      // picture was mirrored first and turned second, so undoing it goes the other way round: turn
      // back, then mirror.
      float u = c * dx + s * dy, v = -s * dx + c * dy;
      if (flip) u = -u;
      float fx = u + sw / 2 - 0.5f, fy = sh / 2 - v - 0.5f;
      int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
      float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
      float* d = out.at(x, y);
      for (int ch = 0; ch < 4; ++ch)
        d[ch] = (sample(x0, y0, ch) * (1 - tx) + sample(x0 + 1, y0, ch) * tx) * (1 - ty) +
                (sample(x0, y0 + 1, ch) * (1 - tx) + sample(x0 + 1, y0 + 1, ch) * tx) * ty;
    }
  return out;
}

// The largest rectangle of fully opaque pixels (row-major alpha bytes), by the histogram method.
struct Core {
  int x = 0, y = 0, w = 0, h = 0;
  // A copy of that rectangle as a texture of its own, drawn without blending; null when there is
  // none. The variant holding this releases it.
  SDL_Texture* texture = nullptr;
};
// `run` holds how many opaque pixels end at this row in each column, and the stack holds columns
// of rising height. A lower column ends the rectangles of the higher ones before it. For heights
// 2, 3, 3 the end marker closes a rectangle 3 high and 2 wide with area 6; the one 2 high and 3
// wide also has 6 and does not replace it. The time grows with the number of pixels only.
Core OpaqueCore(const std::vector<Uint32>& argb, int w, int h) {
  std::vector<int> run(static_cast<size_t>(w) + 1, 0), stack;
  stack.reserve(static_cast<size_t>(w) + 1);
  Core best;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      run[static_cast<size_t>(x)] =
          (argb[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] >> 24) == 255
              ? run[static_cast<size_t>(x)] + 1
              : 0;
    stack.clear();
    for (int x = 0; x <= w; ++x) {
      int height = run[static_cast<size_t>(x)];  // run[w] stays 0 and empties the stack
      while (!stack.empty() && run[static_cast<size_t>(stack.back())] >= height) {
        int top = run[static_cast<size_t>(stack.back())];
        stack.pop_back();
        // After the pop, the column now on top is the nearest lower one on the left, so the
        // rectangle begins just after it.
        int left = stack.empty() ? 0 : stack.back() + 1;
        if (top * (x - left) > best.w * best.h) best = {left, y - top + 1, x - left, top};
      }
      stack.push_back(x);
    }
  }
  return best;
}

SDL_Texture* Upload(SDL_Renderer* renderer, const Image& img, bool& opaque, Core* core = nullptr) {
  std::vector<Uint32> argb(static_cast<size_t>(img.w) * static_cast<size_t>(img.h));
  opaque = true;
  // SDL's blend mode expects straight alpha, so the colour is divided by alpha again.
  // Premultiplied 0.25 at alpha 0.5 becomes 0.5, stored as 128. Fully transparent pixels get
  // black, as there is nothing to divide by.
  for (size_t i = 0; i < argb.size(); ++i) {
    const float* p = &img.px[i * 4];
    float a = Clamp01(p[3]);
    float unmul = a > 0 ? 1 / a : 0;
    auto ch = [&](float v) { return static_cast<Uint32>(Clamp01(v * unmul) * 255 + 0.5f); };
    Uint32 a8 = static_cast<Uint32>(a * 255 + 0.5f);
    // A single pixel below 255 after rounding makes the whole picture count as not opaque.
    if (a8 < 255) opaque = false;
    argb[i] = a8 << 24 | ch(p[0]) << 16 | ch(p[1]) << 8 | ch(p[2]);
  }
  // Blending costs several times a plain copy in software: a big opaque middle is worth copying apart.
  if (core && !opaque && img.w >= 16 && img.h >= 16) {
    Core c = OpaqueCore(argb, img.w, img.h);
    // Worth a second texture when it is at least 8 pixels each way and covers 30 percent of the
    // picture: 3000 pixels out of 100 by 100, for instance 60 by 50.
    if (c.w >= 8 && c.h >= 8 && c.w * c.h * 10 >= img.w * img.h * 3) *core = c;
  }
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.w, img.h);
  // The caller gets null and the variant stays without a texture, so a later request tries again.
  if (!t) {
    Log::Error(std::string("Pictures: cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, argb.data(), img.w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  if (core && core->w > 0) {
    core->texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, core->w, core->h);
    if (core->texture) {
      // The source pointer starts at the core's first pixel inside the full picture, so the step
      // between rows remains that of the full picture.
      SDL_UpdateTexture(core->texture, nullptr,
                        &argb[static_cast<size_t>(core->y) * static_cast<size_t>(img.w) + static_cast<size_t>(core->x)],
                        img.w * 4);
      SDL_SetTextureBlendMode(core->texture, SDL_BLENDMODE_NONE);
    } else {
      // The main texture holds the middle as well, so losing the copy costs speed and no pixels;
      // clearing the size tells users there is no core.
      core->w = core->h = 0;
    }
  }
  return t;
}

// ------------------------------------------------------------------ jigsaw boards and their pieces

constexpr float kKnobOffset = 0.1f;  // a tab's circle centre past its edge, share of the cell's shorter side
constexpr float kKnobRadius = 0.17f;
// Both constants are shares of the cell's shorter side, and so is the margin round the cell. A tab
// reaches 0.1 + 0.17 = 0.27 beyond its edge and would be cut off by a narrower margin.
static_assert(kKnobOffset + kKnobRadius < kCutMargin, "a tab stays inside the piece's picture");

// `top` (premultiplied) laid over `under` with its top-left corner at (x0, y0).
void Over(Image& under, const Image& top, int x0, int y0) {
  for (int y = 0; y < top.h; ++y) {
    int uy = y + y0;
    if (uy < 0 || uy >= under.h) continue;
    for (int x = 0; x < top.w; ++x) {
      int ux = x + x0;
      if (ux < 0 || ux >= under.w) continue;
      const float* s = top.at(x, y);
      float* d = under.at(ux, uy);
      for (int ch = 0; ch < 4; ++ch) d[ch] = s[ch] + d[ch] * (1 - s[3]);
    }
  }
}

// A board: a backdrop fading from top to bottom, a pale sun and a band of ground, the emoji big in front.
Image BoardImage(const BoardPicture& b, const Image* emoji, int w, int h) {
  // `emoji` may be null, which leaves only the backdrop. The colours come from the board's own
  // description; the tint is applied afterwards by Render.
  Canvas c(w, h);
  float u = c.unit();
  auto box = [&](Vec2 p) { return SdBox(p, {0, 0}, {c.hw, c.hh}, 0.02f * u); };
  c.Fill(box, Vertical(b.bottom, b.top, c.hh));
  c.Fill([&](Vec2 p) { return SdCircle(p, {-0.7f * c.hw, 0.62f * c.hh}, 0.2f * u); }, Color{1, 0.97f, 0.75f, 0.75f},
         0.04f * u + 1);
  c.Fill([&](Vec2 p) { return SdEllipse(p, {0.62f * c.hw, 0.7f * c.hh}, {0.22f * c.hw, 0.09f * c.hh}); },
         Color{1, 1, 1, 0.55f}, 0.03f * u + 1);
  c.Fill(
      [&](Vec2 p) {
        return std::max(box(p), p.y - (-0.5f * c.hh + 0.05f * c.hh * std::sin(p.x / c.hw * 3 + 0.7f)));
      },
      WithAlpha(Darker(b.bottom, 0.18f), 0.9f));
  if (emoji) {
    // The figure sits in a centred square, limited by both sides: on a 400 by 300 board the limits
    // are 376 and 270, so it gets 270.
    int side = std::max(1, static_cast<int>(std::min(0.94f * static_cast<float>(w), 0.9f * static_cast<float>(h))));
    Image big = FitInto(*emoji, side, side);
    Over(c.img, big, (w - side) / 2, (h - side) / 2);
  }
  return std::move(c.img);
}

// Signed distance to a piece's outline, in pixels about its cell's centre (y up): the cell, with a round
// tab added or a notch taken out at the middle of each bent edge. A tab and its neighbour's notch share
// one circle, so the two fit exactly.
float SdPiece(Vec2 p, Vec2 half, float u, const PictureCut& cut) {
  float d = SdBox(p, {0, 0}, half, 0.02f * u);
  struct Side {
    CutEdge edge;
    Vec2 mid, out;
  };
  const Side sides[] = {{cut.top, {0, half.y}, {0, 1}},
                        {cut.right, {half.x, 0}, {1, 0}},
                        {cut.bottom, {0, -half.y}, {0, -1}},
                        {cut.left, {-half.x, 0}, {-1, 0}}};
  for (const Side& s : sides) {
    if (s.edge == CutEdge::Straight) continue;
    // Tabs push the circle outwards, notches inwards. With cells and u of 100, a tab on the right
    // has its circle at 50 + 10 = 60 from its own cell's centre; the neighbour's centre is at 100,
    // and its notch lies at 100 - 50 + 10 = 60, the same place.
    float k = s.edge == CutEdge::Tab ? 1.0f : -1.0f;
    float knob = SdCircle(p, s.mid + s.out * (kKnobOffset * u * k), kKnobRadius * u);
    // The min joins the tab's circle to the cell, and the max with the negated distance takes the
    // notch out of it.
    d = s.edge == CutEdge::Tab ? std::min(d, knob) : std::max(d, -knob);
  }
  return d;
}

// Bilinear sample at pixel coordinates (x right, y down); transparent outside the image.
void Sample(const Image& img, float fx, float fy, float out[4]) {
  // Pixel centres lie at half coordinates, so 0.5 is taken off to find the four neighbours.
  // Indices are clamped, so beyond the border the edge pixel repeats; a tab that asks slightly
  // past the picture still gets a colour.
  fx -= 0.5f, fy -= 0.5f;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  auto at = [&](int x, int y, int ch) {
    x = std::clamp(x, 0, img.w - 1), y = std::clamp(y, 0, img.h - 1);
    return img.at(x, y)[ch];
  };
  for (int ch = 0; ch < 4; ++ch)
    out[ch] = (at(x0, y0, ch) * (1 - tx) + at(x0 + 1, y0, ch) * tx) * (1 - ty) +
              (at(x0, y0 + 1, ch) * (1 - tx) + at(x0 + 1, y0 + 1, ch) * tx) * ty;
}

// The cell of a piece w×h pixels (its cell and the margin round it), in output pixels.
Vec2 CellPixels(int w, int h) {
  // The margin is a share of the cell's shorter side, which is not known beforehand. The width is
  // tried first, and if the height turns out shorter the sum is done again from the height. If the
  // margin were 0.3, 260 by 160 would first give 162.5 by 62.5 and then 200 by 100.
  float cw = static_cast<float>(w) / (1 + 2 * kCutMargin);
  float ch = static_cast<float>(h) - 2 * kCutMargin * cw;
  if (ch < cw) {
    ch = static_cast<float>(h) / (1 + 2 * kCutMargin);
    cw = static_cast<float>(w) - 2 * kCutMargin * ch;
  }
  return {std::max(1.0f, cw), std::max(1.0f, ch)};
}

// One piece: its part of `whole` inside its outline, with a darker rim just inside the cut so that pieces
// read apart; or, for a slot, only the outline over a faint fill.
Image CutImage(const PictureCut& cut, const Image& whole, int w, int h) {
  Vec2 cell = CellPixels(w, h);
  float u = std::min(cell.x, cell.y);
  // Whole-picture pixels per output pixel. The whole is normally made to match, giving about 1;
  // when its size was held at kMaxSide this ratio makes up the difference.
  float sx = static_cast<float>(whole.w) / (static_cast<float>(cut.columns) * cell.x);
  float sy = static_cast<float>(whole.h) / (static_cast<float>(cut.rows) * cell.y);
  // The middle of this piece's cell within the whole, counted from the left and from the top, so
  // row 0 is the upper one. That is why y is subtracted when sampling.
  float cx = (static_cast<float>(cut.column) + 0.5f) * cell.x, cy = (static_cast<float>(cut.row) + 0.5f) * cell.y;
  float rimWidth = 0.02f * u + 1.2f;
  constexpr Color kFill{1, 1, 1, 0.28f}, kLine{0.22f, 0.27f, 0.45f, 0.9f};
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Vec2 p{static_cast<float>(x) + 0.5f - static_cast<float>(w) / 2,
             static_cast<float>(h) / 2 - (static_cast<float>(y) + 0.5f)};
      float d = SdPiece(p, cell * 0.5f, u, cut);
      float cover = Clamp01(0.5f - d);
      if (cover <= 0) continue;
      float rim = Clamp01(1 + d / rimWidth);  // 1 at the cut, 0 a rim's width inside
      float* o = out.at(x, y);
      // An empty slot takes nothing from the picture: its colour runs from the faint fill inside
      // to the line colour at the cut, and it is premultiplied here as it is written.
      if (cut.outline) {
        Color c = Mix(kFill, kLine, rim);
        float a = c.a * cover;
        o[0] = c.r * a, o[1] = c.g * a, o[2] = c.b * a, o[3] = a;
        continue;
      }
      float s[4];
      Sample(whole, (cx + p.x) * sx, (cy - p.y) * sy, s);
      // Darkens to 60 percent right at the cut. With u = 100 the rim is 3.2 wide, so 1.6 pixels
      // inside `rim` is 0.5 and the shade 0.8. Alpha is not darkened, so the rim stays solid.
      float shade = 1 - 0.4f * rim;
      o[0] = s[0] * shade * cover, o[1] = s[1] * shade * cover, o[2] = s[2] * shade * cover, o[3] = s[3] * cover;
    }
  return out;
}

// Looks are compared in these bytes, so colours that differ by less than one step share a variant.
// 0.5 becomes 128, and values outside 0..1 are clamped first.
std::uint8_t Quantize(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); }

// ------------------------------------------------------------------ composed pictures and their cuts

// `src` drawn over `dst` with its top-left corner at (x0, y0); both premultiplied.
void BlitOver(Image& dst, const Image& src, int x0, int y0) {
  // The loops start at the first row and column that fall inside `dst`, so a layer may hang over
  // any side or lie wholly outside.
  for (int y = std::max(0, -y0); y < src.h && y + y0 < dst.h; ++y)
    for (int x = std::max(0, -x0); x < src.w && x + x0 < dst.w; ++x) {
      const float* s = src.at(x, y);
      if (s[3] <= 0) continue;
      float* d = dst.at(x + x0, y + y0);
      for (int ch = 0; ch < 4; ++ch) d[ch] = s[ch] + d[ch] * (1 - s[3]);
    }
}

// Bilinear read at pixel coordinates (pixel centres at +0.5); outside reads as transparent.
void SampleInto(const Image& img, float fx, float fy, float out[4]) {
  fx -= 0.5f, fy -= 0.5f;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  auto px = [&](int x, int y, int ch) {
    x = std::clamp(x, 0, img.w - 1), y = std::clamp(y, 0, img.h - 1);  // the edge of the picture continues
    return img.at(x, y)[ch];
  };
  for (int ch = 0; ch < 4; ++ch)
    out[ch] = (px(x0, y0, ch) * (1 - tx) + px(x0 + 1, y0, ch) * tx) * (1 - ty) +
              (px(x0, y0 + 1, ch) * (1 - tx) + px(x0 + 1, y0 + 1, ch) * tx) * ty;
}

// A part of a composition in a w×h image: the piece (its cut of the whole picture), a ring along its
// outline, or a soft halo just outside it. `composed(ppu)` gives the whole picture at that scale.
template <class Composer>
Image ComposedPartImage(const ComposedPicture& p, const ComposedPart& cut, int w, int h, Composer composed) {
  Image out(w, h);
  // A negative column asks for the picture as a whole: it is composed at the scale that fits and
  // then centred in the box.
  if (cut.column < 0) {  // the whole picture
    const float ppu = std::min(static_cast<float>(w) / p.size.x, static_cast<float>(h) / p.size.y);
    return FitInto(composed(ppu), w, h);
  }
  const Vec2 size = ComposedPictures::PieceSize(p), centre = ComposedPictures::CellCentre(p, cut.column, cut.row);
  const float ppu = std::min(static_cast<float>(w) / size.x, static_cast<float>(h) / size.y);
  // Only a piece needs the picture's pixels; rings and halos come from the outline alone and skip
  // the composing. The pointer must stay good through the loop below, so `composed` has to return
  // a reference to an image that is kept.
  const Image* whole = cut.part == PartKind::Piece ? &composed(ppu) : nullptr;
  const float ring = std::max(1.5f, 0.06f * ppu), halo = std::max(3.0f, 0.22f * ppu);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Turns a pixel into a point of the composition, in its own units with y up, so that the
      // outline can be asked about it. The distance that comes back is scaled to pixels again for
      // the blending.
      const Vec2 q = centre + Vec2{(static_cast<float>(x) + 0.5f - static_cast<float>(w) / 2) / ppu,
                                   (static_cast<float>(h) / 2 - static_cast<float>(y) - 0.5f) / ppu};
      const float d = ComposedPictures::PieceDistance(p, cut.column, cut.row, q) * ppu;  // pixels, negative inside
      float* o = out.at(x, y);
      switch (cut.part) {
        case PartKind::Piece: {
          // A pixel wider than the cut: neighbours overlap on the seam, where half-covered edges would let
          // the background show through as a faint line. Both sides show the same picture there.
          const float cover = Clamp01(1.5f - d);
          if (cover <= 0) break;
          float c[4];
          // The composition has its origin in the middle, the image at its top-left corner; half
          // the size is added for x, and y is flipped.
          SampleInto(*whole, (q.x + p.size.x / 2) * ppu, (p.size.y / 2 - q.y) * ppu, c);
          for (int ch = 0; ch < 4; ++ch) o[ch] = c[ch] * cover;
          break;
        }
        case PartKind::Border: {
          // Astride the outline, so the rings of two neighbours lie on one line.
          const float a = Clamp01(0.5f - (std::fabs(d) - ring / 2));
          // White in premultiplied form, with the four channels alike. Render tints it afterwards,
          // so one drawing rule serves rings of every colour.
          for (int ch = 0; ch < 4; ++ch) o[ch] = a;
          break;
        }
        case PartKind::Halo: {
          if (d <= -0.5f || d >= halo) break;
          // Strongest at the outline, with alpha 0.6, and falling with the square: with a halo of
          // 22 pixels, 11 pixels out leaves 0.6 * 0.25 = 0.15. The last factor blends the inner
          // edge over one pixel.
          const float fall = 1 - Clamp01(d / halo);
          const float a = 0.6f * fall * fall * Clamp01(d + 0.5f);
          for (int ch = 0; ch < 4; ++ch) o[ch] = a;
          break;
        }
      }
    }
  return out;
}

}  // namespace

// ------------------------------------------------------------------ the cache

// What is drawn into a variant besides its size. SDL's software blitter modulates colour or alpha about
// eight times slower than it blends, and turns pictures by making a new surface per draw, so a look that
// stays put is drawn in.
struct Pictures::Look {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  std::uint16_t rotation = 0;  // degrees 0..359
  bool flip = false;
  bool operator==(const Look&) const = default;
  Look Upright() const { return {r, g, b, 255, 0, false}; }
  Color color() const {
    return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255,
            static_cast<float>(a) / 255};
  }
};

struct Pictures::Variant {
  // Together with `look` this is what a variant is found by; the texture itself may be larger when
  // it holds a turned picture.
  int w = 0, h = 0;  // asked size (labels: w 0, their own width)
  Look look;
  SDL_Texture* texture = nullptr;  // null: asked for, not made yet
  int texW = 0, texH = 0;
  // Frame number of the last request. It drives ageing in BeginFrame and eviction in Choose, and
  // tells whether a request came twice running.
  long long lastAsked = 0;
  bool opaque = false;
  Core core;
  // There is no destructor because variants are copied when the list grows, and a copy's end must
  // not destroy the texture. Whoever removes a variant has to call this first. A second call does
  // nothing.
  void Release() {
    if (texture) SDL_DestroyTexture(texture);
    if (core.texture) SDL_DestroyTexture(core.texture);
    texture = core.texture = nullptr;
  }
};

struct Pictures::Pixels {
  Image img;
};

struct Pictures::Entry {
  // Decides which of the fields below carry meaning. Find sets it once, and Fallback remains if
  // the name could not be resolved.
  enum class Kind { Emoji, Shape, Label, Board, Cut, Fallback, Composed } kind = Kind::Fallback;
  std::string source;  // the emoji or label text; cuts: the whole picture's name
  const ShapeInfo* shape = nullptr;
  std::unique_ptr<Image> master;  // emoji: the trimmed glyph
  int face = 0;                   // labels: which font draws it
  TextScript script;              // labels: how the shaper treats it
  Color fallback;
  BoardPicture board;                         // boards
  PictureCut cut;                             // cuts
  // Held by pointer so that a reference to one image stays good when the list grows.
  std::vector<std::unique_ptr<Pixels>> wholes;  // drawn for the cuts taken from it, newest last
  ComposedPart composed;          // compositions: which part of which one
  std::vector<Variant> variants;
  // Particle dots and drops stay white: the renderer colours each one as it goes.
  bool bakesTint() const { return !(kind == Kind::Shape && !shape->bakesTint); }
};

// One whole composition at one scale, found again by name and pixelsPerUnit. lastUsed counts calls
// of Compose, not frames.
struct Pictures::Composed {
  std::string name;
  float pixelsPerUnit = 0;
  Image image;
  long long lastUsed = 0;
};

Pictures::Pictures(SDL_Renderer* renderer, PictureFonts fonts) : renderer_(renderer), fonts_(std::move(fonts)) {
  // The first face is the preferred label font and the others follow in order of preference.
  // LabelFontFor depends on that order, and entries remember a face by its index, so the list must
  // not be reordered afterwards.
  faces_.push_back({fonts_.label});
  for (const std::string& path : fonts_.labelFallbacks) faces_.push_back({path});
  // Without SDL_ttf the object still works: ttfStarted_ stays false, labels become bars and emoji
  // become rounded tiles.
  if (TTF_Init() == 0)
    ttfStarted_ = true;
  else
    Log::Warning(std::string("Pictures: SDL_ttf did not start: ") + TTF_GetError());
}

Pictures::~Pictures() {
  // Textures belong to their renderer, so this object has to go before the renderer is destroyed.
  // Fonts are closed before TTF_Quit, which is called only if the matching TTF_Init worked.
  for (auto* map : {&entries_, &labels_})
    for (auto& [name, e] : *map)
      for (Variant& v : e->variants) v.Release();
  for (auto& [key, font] : labelFonts_) TTF_CloseFont(font);
  for (LabelFace& f : faces_)
    if (f.probe) TTF_CloseFont(f.probe);
  if (emojiFont_) TTF_CloseFont(emojiFont_);
  if (ttfStarted_) TTF_Quit();
}

void Pictures::BeginFrame() {
  ++frame_;
  // The sweep touches all variants, so it runs on every 60th frame instead of each one.
  if (frame_ % 60 != 0) return;
  for (auto* map : {&entries_, &labels_})
    for (auto& [name, e] : *map) {
      // Two ages apply. A made texture is kept for kKeepFrames; a mere request without one is
      // dropped when it was not repeated within two frames. The texture is released inside the
      // test, because erasing a variant does not free it. Entries themselves stay, so names are
      // not parsed again.
      auto stale = [&](Variant& v) {
        bool drop = v.texture ? v.lastAsked < frame_ - kKeepFrames : v.lastAsked < frame_ - 2;
        if (drop) v.Release();
        return drop;
      };
      std::erase_if(e->variants, stale);
    }
}

int Pictures::textureCount() const {
  int n = 0;
  for (auto* map : {&entries_, &labels_})
    for (auto& [name, e] : *map)
      for (const Variant& v : e->variants) n += v.texture ? 1 : 0;
  return n;
}

// Resolves a name once and keeps the answer, failures included, so a warning is logged a single
// time per name. The forms are tried in turn: cut, board, composition, shape, and whatever is left
// is taken as emoji text. Entries sit behind pointers, so a reference stays good while later calls
// add more; Render and Compose call this while holding one.
Pictures::Entry& Pictures::Find(const std::string& picture) {
  auto it = entries_.find(picture);
  if (it != entries_.end()) return *it->second;
  auto e = std::make_unique<Entry>();
  e->source = picture;
  // Set for each kind, not just failures: Render falls back on it when a composition is no longer
  // registered.
  e->fallback = FallbackColor(picture);
  constexpr std::string_view kPrefix = "shape:";
  if (auto cut = ParseCutPicture(picture)) {
    e->kind = Entry::Kind::Cut;
    e->cut = cut->first;
    // For a cut, `source` changes from its own name to that of the picture it is taken from, which
    // Whole then looks up.
    e->source = std::move(cut->second);
  } else if (auto board = ParseBoardPicture(picture)) {
    e->kind = Entry::Kind::Board;
    e->board = std::move(*board);
  } else if (auto part = ComposedPictures::Parse(picture)) {
    if (ComposedPictures::Find(part->composition)) {
      e->kind = Entry::Kind::Composed;
      e->composed = std::move(*part);
    } else {
      Log::Warning("Pictures: no composition for '" + picture + "'; a plain rounded shape stands in.");
    }
  } else if (picture.starts_with(kPrefix)) {
    e->shape = FindShape(std::string_view(picture).substr(kPrefix.size()));
    if (e->shape)
      e->kind = Entry::Kind::Shape;
    else
      Log::Warning("Pictures: no shape called '" + picture + "'; a plain rounded shape stands in.");
  } else {
    // The emoji font is opened when the first emoji is asked for, and tried once: a missing file
    // is reported a single time and not looked for again.
    if (!emojiFontTried_) {
      emojiFontTried_ = true;
      if (ttfStarted_) emojiFont_ = TTF_OpenFont(fonts_.emoji.c_str(), kEmojiPointSize);
      if (!emojiFont_)
        Log::Warning("Pictures: no emoji font at " + fonts_.emoji + " (" + TTF_GetError() +
                          "); pictures are drawn as plain shapes.");
    }
    // Only the first code point is checked, so a sequence of several is accepted if its first one
    // is in the font.
    if (emojiFont_ && TTF_GlyphIsProvided32(emojiFont_, FirstCodePoint(picture))) {
      // Rendered in white at the one large size; the colours of the glyph come from the font.
      // TrimmedImage copies the pixels, so the surface is freed right after, and the result may
      // still be null for an empty glyph.
      if (SDL_Surface* glyph = TTF_RenderUTF8_Blended(emojiFont_, picture.c_str(), SDL_Color{255, 255, 255, 255})) {
        e->master = TrimmedImage(glyph);
        SDL_FreeSurface(glyph);
      }
    }
    if (e->master)
      e->kind = Entry::Kind::Emoji;
    else
      Log::Warning("Pictures: cannot draw '" + picture + "'; a plain rounded shape stands in.");
  }
  return *entries_.emplace(picture, std::move(e)).first->second;
}

Picture Pictures::Get(const std::string& picture, int w, int h, Color tint, float rotation, bool flipX) {
  Entry& e = Find(picture);
  Look look;
  // For shapes that do not bake their tint the look stays white and opaque, so particles of all
  // colours share one texture.
  if (e.bakesTint()) look = {Quantize(tint.r), Quantize(tint.g), Quantize(tint.b), Quantize(tint.a), 0, false};
  // Rounds to whole degrees and brings them into 0..359: -90 becomes 270 and 370 becomes 10. Fewer
  // distinct angles mean fewer variants.
  int degrees = static_cast<int>(std::lround(rotation)) % 360;
  look.rotation = static_cast<std::uint16_t>(degrees < 0 ? degrees + 360 : degrees);
  look.flip = flipX;
  return Choose(e, std::clamp(w, 1, kMaxSide), std::clamp(h, 1, kMaxSide), look);
}

// Decides between drawing now and standing in. A look asked for in two frames running is made
// exactly; one that changes from frame to frame is served by something already made, so an
// animation does not cost a new texture per frame. Say 200 is made and the width grows to 202 in
// frame 10: the request is noted and the old texture returned. If 202 comes again in frame 11, it
// is made.
Picture Pictures::Choose(Entry& e, int w, int h, const Look& look) {
  constexpr size_t kNone = static_cast<size_t>(-1);
  auto& vs = e.variants;
  auto find = [&](int fw, int fh, const Look& l) {
    for (size_t i = 0; i < vs.size(); ++i)
      if (vs[i].w == fw && vs[i].h == fh && vs[i].look == l) return i;
    return kNone;
  };
  auto result = [&](size_t i) {
    Variant& v = vs[i];
    v.lastAsked = frame_;
    Picture p;
    p.texture = v.texture;
    p.width = v.texW, p.height = v.texH, p.boxW = v.w, p.boxH = v.h;
    p.tintBaked = e.bakesTint();
    p.alpha = static_cast<float>(v.look.a) / 255;
    p.rotation = v.look.rotation, p.flipped = v.look.flip;
    p.opaque = v.opaque;
    p.coreX = v.core.x, p.coreY = v.core.y, p.coreW = v.core.w, p.coreH = v.core.h;
    p.core = v.core.texture;
    return p;
  };
  // Room for one more: forget the least recently asked variant, never one asked for this frame (its
  // texture may be waiting in the caller's draw list).
  auto record = [&](int rw, int rh, const Look& l) {
    // May erase an element and move the later ones, or make the list reallocate. Variants are
    // therefore handled by index, and an index found before this call must not be used after it.
    if (vs.size() >= kVariantsPerEntry) {
      auto oldest = std::min_element(vs.begin(), vs.end(),
                                     [](const Variant& a, const Variant& b) { return a.lastAsked < b.lastAsked; });
      if (oldest->lastAsked < frame_) {
        oldest->Release();
        vs.erase(oldest);
      }
    }
    Variant v;
    // Dated two frames back so that the new record does not look like a repeated request. Both
    // users set the real frame number afterwards.
    v.w = rw, v.h = rh, v.look = l, v.lastAsked = frame_ - 2;
    vs.push_back(v);
    return vs.size() - 1;
  };
  auto made = [&](size_t i) {
    // If Make fails, the texture stays null and the result says so; the next request tries again.
    if (!vs[i].texture) Make(e, vs[i]);
    return result(i);
  };

  size_t exact = find(w, h, look);
  if (exact != kNone && vs[exact].texture) return result(exact);
  // The last request was in this frame or the one before, so the look is at rest and worth its own
  // texture.
  if (exact != kNone && vs[exact].lastAsked >= frame_ - 1) return made(exact);  // asked again: make it
  if (exact == kNone) exact = record(w, h, look);
  // Noted even though something else may be returned below, since this is what lets the next frame
  // recognise the repeat.
  vs[exact].lastAsked = frame_;
  // A passing look: the upright opaque picture of this colour, at this size or any other, will do.
  Look upright = look.Upright();
  // The wanted look is itself upright and opaque, so another size of the same colour may stand in;
  // among several, the most recently asked one is taken.
  if (upright == look) {
    size_t standIn = kNone;
    for (size_t i = 0; i < vs.size(); ++i)
      if (vs[i].look == upright && vs[i].texture && (standIn == kNone || vs[i].lastAsked > vs[standIn].lastAsked))
        standIn = i;
    if (standIn != kNone) return result(standIn);
    return made(exact);  // nothing to stand in: the first sight of a picture is made at once
  }
  size_t same = find(w, h, upright);
  if (same != kNone && vs[same].texture) return result(same);
  size_t standIn = kNone;
  for (size_t i = 0; i < vs.size(); ++i)
    if (vs[i].look == upright && vs[i].texture && (standIn == kNone || vs[i].lastAsked > vs[standIn].lastAsked))
      standIn = i;
  if (standIn != kNone) return result(standIn);
  // At first sight make the look itself (most stay put); once it has been seen another way, the look is
  // on the move (a fade, a spin), and one upright picture serves every frame of it.
  bool seen =
      std::any_of(vs.begin(), vs.end(), [&](const Variant& v) { return v.texture && v.look.Upright() == upright; });
  // Suppose a picture first appears at alpha 100: nothing of its colour exists, so that look is
  // made. If the next frame asks for alpha 120, there is a texture of the colour but no upright
  // one, so the upright one is made, and the following steps of the fade find it above.
  if (!seen) return made(exact);
  if (same == kNone) same = record(w, h, upright);
  return made(same);
}

void Pictures::Make(Entry& e, Variant& v) {
  // Opacity is split off and applied to the finished picture. Drawing each layer half transparent
  // would let outlines and shadows show through the faces laid over them.
  Color tint = v.look.color();
  float alpha = tint.a;
  tint.a = 1;
  if (e.kind == Entry::Kind::Label) {
    // For labels v.h is the line height and v.w is 0, as the width follows from the text. Without
    // a font the texture stays null.
    TTF_Font* font = LabelFont(e.face, v.h);
    if (!font) return;
    SDL_Color fg{v.look.r, v.look.g, v.look.b, v.look.a};
    // Fonts are shared between labels: the script and direction are set for each one.
    TTF_SetFontScriptName(font, e.script.tag);
    TTF_SetFontDirection(font, e.script.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, e.source.c_str(), fg);
    if (!s) return;
    // SDL_ttf has already put the colour and the opacity into the surface, so labels skip the
    // image steps below.
    v.texture = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (!v.texture) return;
    SDL_SetTextureBlendMode(v.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(v.texture, SDL_ScaleModeLinear);
    SDL_QueryTexture(v.texture, nullptr, nullptr, &v.texW, &v.texH);
    v.opaque = false;
    return;
  }
  Image img = std::move(Render(e, v.w, v.h, tint).img);
  TintImage(img, Color::White(), alpha);
  // Turning comes after drawing, so gradients and shadows turn with the picture. The image grows
  // to its bounding box, and the texture size is taken from it after that.
  if (v.look.rotation != 0 || v.look.flip) img = TurnImage(img, v.look.rotation, v.look.flip);
  v.texW = img.w, v.texH = img.h;
  v.texture = Upload(renderer_, img, v.opaque, &v.core);
}

// Returns the picture upright and opaque in the given tint. Emoji, boards, cuts and compositions
// are drawn in their own colours and multiplied afterwards; shapes get the tint while being drawn,
// so they can derive their darker rims and lighter tops from it.
Pictures::Pixels Pictures::Render(Entry& e, int w, int h, Color tint) {
  Pixels out;
  switch (e.kind) {
    case Entry::Kind::Emoji:
      out.img = FitInto(*e.master, w, h);
      TintImage(out.img, tint, 1);
      return out;
    case Entry::Kind::Board: {
      Entry& emoji = Find(e.board.emoji);
      // If the board names something that is not an emoji, it is drawn with the backdrop alone.
      out.img = BoardImage(e.board, emoji.kind == Entry::Kind::Emoji ? emoji.master.get() : nullptr, w, h);
      TintImage(out.img, tint, 1);
      return out;
    }
    case Entry::Kind::Cut: {
      Vec2 cell = CellPixels(w, h);
      // The whole is made at the size where one of its pixels matches one of the piece: cells of
      // 100 by 80 in 4 columns and 3 rows ask for 400 by 240. Pieces of one size therefore share
      // one whole.
      int wholeW = std::clamp(static_cast<int>(std::lround(cell.x * static_cast<float>(e.cut.columns))), 1, kMaxSide);
      int wholeH = std::clamp(static_cast<int>(std::lround(cell.y * static_cast<float>(e.cut.rows))), 1, kMaxSide);
      out.img = CutImage(e.cut, Whole(e.source, wholeW, wholeH).img, w, h);
      TintImage(out.img, tint, 1);
      return out;
    }
    case Entry::Kind::Composed:
      if (const ComposedPicture* composition = ComposedPictures::Find(e.composed.composition)) {
        out.img = ComposedPartImage(*composition, e.composed, w, h, [&](float ppu) -> const Image& {
          return Compose(e.composed.composition, *composition, ppu).image;
        });
        TintImage(out.img, tint, 1);
        return out;
      }
      // The composition was known when the name was first resolved but is not found now, so a
      // rounded tile in the entry's fallback colour is drawn.
      [[fallthrough]];
    default: {
      Canvas canvas(w, h);
      if (e.kind == Entry::Kind::Shape)
        e.shape->draw(canvas, tint);
      else
        DrawRoundedRect(canvas, Tinted(e.fallback, tint));
      out.img = std::move(canvas.img);
      return out;
    }
  }
}

const Pictures::Pixels& Pictures::Whole(const std::string& picture, int w, int h) {
  constexpr size_t kKeptSizes = 3;  // resting, lifted, and one passing size
  Entry& e = Find(picture);
  // Kept by exact size and painted white, since the tint belongs to the piece. When there are too
  // many, the one made first goes, whether or not it was used lately. The reference returned holds
  // until that happens, so it should be used at once.
  for (auto& p : e.wholes)
    if (p->img.w == w && p->img.h == h) return *p;
  auto made = std::make_unique<Pixels>(Render(e, w, h, Color::White()));
  if (e.wholes.size() >= kKeptSizes) e.wholes.erase(e.wholes.begin());
  e.wholes.push_back(std::move(made));
  return *e.wholes.back();
}

const Pictures::Composed& Pictures::Compose(const std::string& name, const ComposedPicture& picture, float ppu) {
  // Counts calls, which gives each use its own number for finding the least recently used picture.
  ++frameUses_;
  for (auto& c : composed_)
    if (c->name == name && std::fabs(c->pixelsPerUnit - ppu) < 1e-3f) {
      c->lastUsed = frameUses_;
      return *c;
    }
  constexpr size_t kKeep = 8;  // the four pictures of a scene, each at rest and lifted
  // Makes room before the new picture is added. The reference an earlier call returned may go with
  // the evicted one, so callers finish with a picture before asking for the next.
  if (composed_.size() >= kKeep)
    composed_.erase(std::min_element(composed_.begin(), composed_.end(),
                                     [](const auto& a, const auto& b) { return a->lastUsed < b->lastUsed; }));
  auto c = std::make_unique<Composed>();
  c->name = name;
  c->pixelsPerUnit = ppu;
  c->lastUsed = frameUses_;
  const int W = std::clamp(static_cast<int>(std::lround(picture.size.x * ppu)), 1, kMaxSide);
  const int H = std::clamp(static_cast<int>(std::lround(picture.size.y * ppu)), 1, kMaxSide);
  c->image = Image(W, H);
  const Color bg = picture.background;
  // The background is premultiplied once here; the layers are then laid over it in list order,
  // later ones in front.
  for (size_t i = 0; i < c->image.px.size(); i += 4) {
    c->image.px[i] = bg.r * bg.a, c->image.px[i + 1] = bg.g * bg.a, c->image.px[i + 2] = bg.b * bg.a;
    c->image.px[i + 3] = bg.a;
  }
  for (const PictureLayer& layer : picture.layers) {
    const int lw = static_cast<int>(std::lround(layer.size.x * ppu)), lh = static_cast<int>(std::lround(layer.size.y * ppu));
    // Layers that round to nothing or exceed the size limit are left out.
    if (lw < 1 || lh < 1 || lw > kMaxSide || lh > kMaxSide) continue;
    Entry& le = Find(layer.picture);
    Image img;
    Color tint = layer.tint;
    const float alpha = tint.a;
    // As in Make, the layer is painted opaque and faded as a whole afterwards.
    tint.a = 1;
    if (le.kind == Entry::Kind::Emoji) {
      img = FitInto(*le.master, lw, lh);
      TintImage(img, tint, alpha);
    } else if (le.kind == Entry::Kind::Shape || le.kind == Entry::Kind::Fallback) {
      Canvas canvas(lw, lh);
      if (le.kind == Entry::Kind::Shape)
        le.shape->draw(canvas, tint);
      else
        DrawRoundedRect(canvas, Tinted(le.fallback, tint));
      img = std::move(canvas.img);
      TintImage(img, Color::White(), alpha);
    } else {
      continue;  // a composition is not made of compositions
    }
    // The second 360 and remainder bring negative angles into range: -30 becomes 330.
    const int degrees = ((static_cast<int>(std::lround(layer.rotation)) % 360) + 360) % 360;
    if (degrees != 0 || layer.flipX) img = TurnImage(img, degrees, layer.flipX);
    // Uses the size after turning, as TurnImage enlarges the image about its centre. With W = 400,
    // a centre at 2 units, 50 pixels per unit and an image 100 wide, the left side is 200 + 100 -
    // 50 = 250. For y the sign is turned, as rows count downwards.
    const int x0 = static_cast<int>(std::lround(static_cast<float>(W) / 2 + layer.centre.x * ppu - static_cast<float>(img.w) / 2));
    const int y0 = static_cast<int>(std::lround(static_cast<float>(H) / 2 - layer.centre.y * ppu - static_cast<float>(img.h) / 2));
    BlitOver(c->image, img, x0, y0);
  }
  composed_.push_back(std::move(c));
  return *composed_.back();
}

// ------------------------------------------------------------------ labels

namespace {
// The first byte of each sequence sets how far to go on, at least one byte, so the loop ends on
// malformed text too. The last sequence may be cut short, which FirstCodePoint copes with.
std::vector<std::uint32_t> CodePoints(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    out.push_back(FirstCodePoint(s.substr(i, n)));
    i += n;
  }
  return out;
}
struct ScriptRange {
  std::uint32_t first, last;
  int script;  // index into kScripts
};
// The order must match the enum below, which names the positions: kArab is 3 and the fourth row is
// the Arabic one. The flag says whether the script runs right to left.
constexpr TextScript kScripts[] = {
    {"Latn", false}, {"Cyrl", false}, {"Grek", false}, {"Arab", true}, {"Hebr", true}, {"Syrc", true},
    {"Thaa", true},  {"Nkoo", true},  {"Deva", false}, {"Hani", false}, {"Hira", false}, {"Kana", false},
    {"Hang", false}, {"Thai", false},
};
enum : int { kLatn, kCyrl, kGrek, kArab, kHebr, kSyrc, kThaa, kNkoo, kDeva, kHani, kHira, kKana, kHang, kThai };
// Letters only: digits, spaces, signs and combining marks belong to whatever they stand in.
constexpr ScriptRange kScriptRanges[] = {
    {0x0041, 0x005A, kLatn},   {0x0061, 0x007A, kLatn},   {0x00C0, 0x024F, kLatn},   {0x1E00, 0x1EFF, kLatn},
    {0x0370, 0x03FF, kGrek},   {0x1F00, 0x1FFF, kGrek},   {0x0400, 0x052F, kCyrl},   {0xA640, 0xA69F, kCyrl},
    {0x0590, 0x05FF, kHebr},   {0xFB1D, 0xFB4F, kHebr},   {0x0600, 0x06FF, kArab},   {0x0700, 0x074F, kSyrc},
    {0x0750, 0x077F, kArab},   {0x0780, 0x07BF, kThaa},   {0x07C0, 0x07FF, kNkoo},   {0x0870, 0x08FF, kArab},
    {0xFB50, 0xFDFF, kArab},   {0xFE70, 0xFEFF, kArab},   {0x0900, 0x097F, kDeva},   {0xA8E0, 0xA8FF, kDeva},
    {0x0E00, 0x0E7F, kThai},   {0x1100, 0x11FF, kHang},   {0xAC00, 0xD7AF, kHang},   {0x3040, 0x309F, kHira},
    {0x30A0, 0x30FF, kKana},   {0x31F0, 0x31FF, kKana},   {0xFF66, 0xFF9F, kKana},   {0x2E80, 0x2FDF, kHani},
    {0x3005, 0x3007, kHani},   {0x3400, 0x4DBF, kHani},   {0x4E00, 0x9FFF, kHani},   {0xF900, 0xFAFF, kHani},
    {0x20000, 0x2FFFF, kHani},
};
}  // namespace

// The script with the most letters decides for the whole label: three Arabic letters and two Latin
// ones make it Arabic, right to left. On a tie the script that reached the count first stays, and
// text without any listed letter counts as Latin.
TextScript ScriptOf(std::string_view text) {
  int counts[std::size(kScripts)] = {};
  int best = kLatn, bestCount = 0;
  for (std::uint32_t cp : CodePoints(text)) {
    for (const ScriptRange& r : kScriptRanges) {
      if (cp < r.first || cp > r.last) continue;
      if (++counts[r.script] > bestCount) best = r.script, bestCount = counts[r.script];
      break;
    }
  }
  return kScripts[best];
}

// Picks the first face that has all the characters, or else the one with the most; on a tie the
// earlier face stays. Returns -1 if no face can be opened, which Label answers with a bar.
int Pictures::LabelFontFor(const std::string& text) {
  if (!ttfStarted_) return -1;
  std::vector<std::uint32_t> letters = CodePoints(text);
  int best = -1, bestCount = -1;
  for (size_t i = 0; i < faces_.size(); ++i) {
    LabelFace& f = faces_[i];
    if (!f.tried) {
      f.tried = true;
      // Opened once at 100 points to ask for glyphs and to measure how tall a line is per point.
      // LabelFont needs that ratio, so a face has to be probed here before it can be used there.
      f.probe = TTF_OpenFont(f.path.c_str(), 100);
      if (f.probe)
        f.heightPerPoint = static_cast<float>(TTF_FontHeight(f.probe)) / 100;
      else if (i == 0)
        Log::Warning("Pictures: no label font at " + f.path + " (" + TTF_GetError() +
                          "); labels are drawn as plain bars.");
    }
    if (!f.probe) continue;
    int count = 0;
    // Spaces and control characters count as present, so a font is not passed over for lacking
    // them.
    for (std::uint32_t cp : letters) count += cp <= 0x20 || TTF_GlyphIsProvided32(f.probe, cp) ? 1 : 0;
    if (count > bestCount) best = static_cast<int>(i), bestCount = count;
    // Nothing later can do better, so the remaining fonts are not even opened.
    if (count == static_cast<int>(letters.size())) break;
  }
  return best;
}

TTF_Font* Pictures::LabelFont(int face, int pixelHeight) {
  if (face < 0 || face >= static_cast<int>(faces_.size()) || !faces_[static_cast<size_t>(face)].probe) return nullptr;
  const LabelFace& f = faces_[static_cast<size_t>(face)];
  // Turns a line height in pixels into a point size: at 1.2 pixels per point, 48 pixels give 40
  // points. Sizes below 4 points are not used.
  int points = std::max(4, static_cast<int>(std::lround(static_cast<float>(pixelHeight) / f.heightPerPoint)));
  // One open font per face and size, shared by the labels and closed in the destructor. A failed
  // opening is not stored, so it is tried again next time.
  auto it = labelFonts_.find({face, points});
  if (it != labelFonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(f.path.c_str(), points);
  if (font) labelFonts_[{face, points}] = font;
  return font;
}

Pictures::Entry& Pictures::FindLabel(const std::string& text) {
  // Labels have a map of their own, so a text that happens to equal a picture's name does not get
  // mixed up with it. The font and script are chosen once per text.
  auto it = labels_.find(text);
  if (it != labels_.end()) return *it->second;
  auto e = std::make_unique<Entry>();
  e->kind = Entry::Kind::Label;
  e->source = text;
  e->face = LabelFontFor(text);
  e->script = ScriptOf(text);
  return *labels_.emplace(text, std::move(e)).first->second;
}

Picture Pictures::Label(const std::string& text, int pixelHeight, Color color) {
  pixelHeight = std::clamp(pixelHeight, 1, kMaxSide);
  Entry& e = FindLabel(text);
  if (!LabelFont(e.face, pixelHeight)) {
    // A bar about as long as the words would be, in their colour, faint.
    int glyphs = 0;
    // Counts the bytes that begin a character, skipping UTF-8 continuation bytes. Each is taken as
    // 0.55 of the height wide, so five letters at 40 pixels make a bar of 40 * 5 * 11 / 20 = 110.
    for (unsigned char ch : text) glyphs += (ch & 0xC0) != 0x80 ? 1 : 0;
    Color faint = Lighter(color, 0.5f);
    faint.a = color.a;
    return Get("shape:rounded_rect", std::max(1, pixelHeight * glyphs * 11 / 20), pixelHeight, faint);
  }
  Look look{Quantize(color.r), Quantize(color.g), Quantize(color.b), Quantize(color.a), 0, false};
  // Labels go through the same choice as pictures, with width 0 in the key. A label in mid-fade or
  // changing size is therefore served by an earlier texture too.
  Picture p = Choose(e, 0, pixelHeight, look);
  // The box width would otherwise be the 0 from the key, so the width of the rendered text
  // replaces it.
  p.boxW = p.width;
  return p;
}

}  // namespace Kinnoli::Sdl
