// SPDX-License-Identifier: GPL-3.0-or-later
// Emoji glyphs and resampling: reading a colour glyph, fitting, tinting and turning images.
#include "backends/sdl/emoji.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Kinnoli::Sdl::Paint {

std::uint32_t FirstCodePoint(std::string_view s) {
  if (s.empty()) return 0;
  auto b = [&](size_t i) { return i < s.size() ? static_cast<std::uint32_t>(static_cast<unsigned char>(s[i])) : 0u; };
  std::uint32_t c = b(0);
  if (c < 0x80) return c;
  if ((c & 0xE0) == 0xC0) return (c & 0x1F) << 6 | (b(1) & 0x3F);
  if ((c & 0xF0) == 0xE0) return (c & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
  return (c & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
}

// The surface's opaque part as a premultiplied image.
std::unique_ptr<Image> TrimmedImage(SDL_Surface* glyph) {
  SDL_Surface* s = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  auto pixel = [&](int x, int y) {
    return static_cast<const Uint32*>(
        s->pixels)[static_cast<size_t>(y) * static_cast<size_t>(s->pitch / 4) + static_cast<size_t>(x)];
  };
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

namespace {

// One axis of a tent-filtered resample: `src` rows (or columns) of length n mapped to m samples, with
// destination sample i centred at source coordinate (i + 0.5 - offset) / scale.
struct Taps {
  std::vector<int> first, count;
  std::vector<float> weight;
  int stride = 0;
};
Taps MakeTaps(int n, int m, float scale, float offset) {
  Taps t;
  float radius = std::max(1.0f, 1 / scale);
  t.stride = static_cast<int>(std::ceil(radius)) * 2 + 2;
  t.first.resize(static_cast<size_t>(m));
  t.count.resize(static_cast<size_t>(m));
  t.weight.assign(static_cast<size_t>(m) * static_cast<size_t>(t.stride), 0.0f);
  for (int i = 0; i < m; ++i) {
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
    t.count[static_cast<size_t>(i)] = std::max(0, hi - lo + 1);
  }
  return t;
}

}  // namespace

// `src` scaled by `scale` and centred in a w×h image.
Image FitInto(const Image& src, int w, int h) {
  float scale =
      std::min(static_cast<float>(w) / static_cast<float>(src.w), static_cast<float>(h) / static_cast<float>(src.h));
  float ox = (static_cast<float>(w) - static_cast<float>(src.w) * scale) / 2;
  float oy = (static_cast<float>(h) - static_cast<float>(src.h) * scale) / 2;
  Taps tx = MakeTaps(src.w, w, scale, ox), ty = MakeTaps(src.h, h, scale, oy);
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
  if (tint == Color::White() && alpha >= 1) return;
  for (size_t i = 0; i < img.px.size(); i += 4) {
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
  int w = static_cast<int>(std::ceil(std::fabs(sw * c) + std::fabs(sh * s))) + 2;
  int h = static_cast<int>(std::ceil(std::fabs(sw * s) + std::fabs(sh * c))) + 2;
  Image out(w, h);
  auto sample = [&](int x, int y, int ch) {
    return x < 0 || y < 0 || x >= src.w || y >= src.h ? 0.0f : src.at(x, y)[ch];
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // To the source's own frame (y up), undoing the turn, then the mirror.
      float dx = static_cast<float>(x) + 0.5f - static_cast<float>(w) / 2;
      float dy = static_cast<float>(h) / 2 - (static_cast<float>(y) + 0.5f);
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

}  // namespace Kinnoli::Sdl::Paint
