// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface every procedural picture is painted on: colour helpers, premultiplied images,
// signed distance functions, the canvas that fills them, and the friendly badge most shapes are made of.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"

namespace Kinnoli::Sdl::Paint {

inline constexpr float kPi = std::numbers::pi_v<float>;

// ------------------------------------------------------------------ colours

inline Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, Clamp01(t)); }
inline Color Lighter(Color c, float t) { return Mix(c, {1, 1, 1, c.a}, t); }
inline Color Darker(Color c, float t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }
inline Color Tinted(Color base, Color tint) { return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a}; }
inline Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
inline float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

inline std::uint32_t Hash(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// ------------------------------------------------------------------ images and distance fields

// Premultiplied RGBA in floats, rows top to bottom.
struct Image {
  int w = 0, h = 0;
  std::vector<float> px;
  Image() = default;
  Image(int aw, int ah) : w(aw), h(ah), px(static_cast<size_t>(aw) * static_cast<size_t>(ah) * 4, 0.0f) {}
  float* at(int x, int y) {
    return &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
  }
  const float* at(int x, int y) const {
    return &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
  }
};

inline float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline Vec2 Rotate(Vec2 p, float degrees) {
  float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Signed distances in pixels: negative inside.
inline float SdCircle(Vec2 p, Vec2 c, float r) { return Len(p - c) - r; }
inline float SdBox(Vec2 p, Vec2 c, Vec2 half, float radius) {
  radius = std::min({radius, half.x, half.y});
  Vec2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
  Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
inline float SdEllipse(Vec2 p, Vec2 c, Vec2 r) {
  Vec2 d = p - c;
  float k0 = Len({d.x / r.x, d.y / r.y});
  float k1 = Len({d.x / (r.x * r.x), d.y / (r.y * r.y)});
  return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(r.x, r.y);
}
inline float SdSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 pa = p - a, ba = b - a;
  float h = Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f));
  return Len(pa - ba * h);
}
inline float SdPolyline(Vec2 p, std::span<const Vec2> pts) {
  float d = 1e9f;
  for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SdSegment(p, pts[i - 1], pts[i]));
  return d;
}
inline float SdPolygon(Vec2 p, std::span<const Vec2> v) {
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

// A drawing surface in pixel units with the origin at its centre and y up. A canvas may hold only a band
// of the picture's rows (`img` is then that band): a shape drawn on it paints those rows, so a big
// picture is painted band by band and never held whole in floats.
class Canvas {
 public:
  Canvas(int w, int h) : Canvas(w, h, 0, h) {}
  /// Rows rowFrom .. rowFrom + rows - 1 of a w×h picture.
  Canvas(int w, int h, int rowFrom, int rows)
      : img(w, rows), hw(static_cast<float>(w) / 2), hh(static_cast<float>(h) / 2), height_(h), rowFrom_(rowFrom) {}
  Image img;
  float hw, hh;
  float unit() const { return std::min(hw, hh); }
  /// The whole picture's size in pixels (the band held may be less).
  int width() const { return img.w; }
  int height() const { return height_; }

  /// Paints `paint(p)` where `dist(p)` < 0, the edge blended over `soft` pixels, within the box lo..hi.
  template <class Dist, class Paint>
  void Fill(Dist dist, Paint paint, float soft = 1, Vec2 lo = {-1e9f, -1e9f}, Vec2 hi = {1e9f, 1e9f}) {
    int x0 = std::max(0, static_cast<int>(std::floor(lo.x + hw - soft)));
    int x1 = std::min(img.w, static_cast<int>(std::ceil(hi.x + hw + soft)));
    int y0 = std::max(rowFrom_, static_cast<int>(std::floor(hh - hi.y - soft)));
    int y1 = std::min(rowFrom_ + img.h, static_cast<int>(std::ceil(hh - lo.y + soft)));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Vec2 p{static_cast<float>(x) + 0.5f - hw, hh - (static_cast<float>(y) + 0.5f)};
        float cover = Clamp01(0.5f - dist(p) / soft);
        if (cover <= 0) continue;
        Color c;
        if constexpr (std::is_same_v<Paint, Color>)
          c = paint;
        else
          c = paint(p);
        float a = c.a * cover;
        float* d = img.at(x, y - rowFrom_);
        d[0] = c.r * a + d[0] * (1 - a);
        d[1] = c.g * a + d[1] * (1 - a);
        d[2] = c.b * a + d[2] * (1 - a);
        d[3] = a + d[3] * (1 - a);
      }
  }
  /// `dist` worked out once per pixel of the rows held: a costly outline then reads back for free, layer
  /// after layer. Points on rows not held (a shadow's offset reaches past the band) are worked out as
  /// asked; points off the canvas read as far outside. `dist` must outlive the result.
  template <class Dist>
  auto Baked(Dist dist) {
    auto field = std::make_shared<std::vector<float>>(static_cast<size_t>(img.w) * static_cast<size_t>(img.h));
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x)
        (*field)[static_cast<size_t>(y) * static_cast<size_t>(img.w) + static_cast<size_t>(x)] =
            dist(Vec2{static_cast<float>(x) + 0.5f - hw, hh - (static_cast<float>(y + rowFrom_) + 0.5f)});
    return [field, dist, w = img.w, h = height_, from = rowFrom_, rows = img.h, hx = hw, hy = hh](Vec2 p) {
      int x = static_cast<int>(std::floor(p.x + hx)), y = static_cast<int>(std::floor(hy - p.y));
      if (x < 0 || y < 0 || x >= w || y >= h) return 1e9f;
      if (y < from || y >= from + rows)  // as the whole field would read it: at the pixel's centre
        return dist(Vec2{static_cast<float>(x) + 0.5f - hx, hy - (static_cast<float>(y) + 0.5f)});
      return (*field)[static_cast<size_t>(y - from) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
  }
  /// A soft dark copy of a shape, moved down by `drop` pixels.
  template <class Dist>
  void Shadow(Dist dist, float drop, float blur, float alpha = 0.22f) {
    Fill([&](Vec2 p) { return dist({p.x, p.y + drop}); }, Color{0.1f, 0.12f, 0.25f, alpha}, blur);
  }

 private:
  int height_;
  int rowFrom_;
};

// Vertical gradient paint: `bottom` at y = -half, `top` at y = +half.
inline auto Vertical(Color bottom, Color top, float half) {
  return [=](Vec2 p) { return Mix(bottom, top, (p.y / half + 1) / 2); };
}

// A friendly filled shape: soft shadow, darker outline, top-lit gradient, a gloss highlight.
template <class Dist>
void Badge(Canvas& c, Dist dist, Color tint, float gloss = 0.28f) {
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

/// The box round `pts` grown by `pad` on every side, as Fill's lo and hi: a stroke fills only near itself.
struct Box {
  Vec2 lo, hi;
};
inline Box BoxAround(std::span<const Vec2> pts, float pad) {
  Box b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (Vec2 p : pts) {
    b.lo = {std::min(b.lo.x, p.x - pad), std::min(b.lo.y, p.y - pad)};
    b.hi = {std::max(b.hi.x, p.x + pad), std::max(b.hi.y, p.y + pad)};
  }
  return b;
}

inline std::vector<Vec2> ArcPoints(Vec2 centre, Vec2 radius, float fromDeg, float toDeg, int steps) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= steps; ++i) {
    float a = Lerp(fromDeg, toDeg, static_cast<float>(i) / static_cast<float>(steps)) * kDegToRad;
    pts.push_back({centre.x + radius.x * std::cos(a), centre.y + radius.y * std::sin(a)});
  }
  return pts;
}

}  // namespace Kinnoli::Sdl::Paint
