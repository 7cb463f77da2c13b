// SPDX-License-Identifier: GPL-3.0-or-later
// Jigsaw boards and their pieces, and the parts of composed pictures, cut from their whole picture.
#include "backends/sdl/cuts.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/emoji.h"

namespace Kinnoli::Sdl::Paint {
namespace {

constexpr float kKnobOffset = 0.1f;  // a tab's circle centre past its edge, share of the cell's shorter side
constexpr float kKnobRadius = 0.17f;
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

}  // namespace

// A board: a backdrop fading from top to bottom, a pale sun and a band of ground, the emoji big in front.
Image BoardImage(const BoardPicture& b, const Image* emoji, int w, int h) {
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
    int side = std::max(1, static_cast<int>(std::min(0.94f * static_cast<float>(w), 0.9f * static_cast<float>(h))));
    Image big = FitInto(*emoji, side, side);
    Over(c.img, big, (w - side) / 2, (h - side) / 2);
  }
  return std::move(c.img);
}

namespace {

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
    float k = s.edge == CutEdge::Tab ? 1.0f : -1.0f;
    float knob = SdCircle(p, s.mid + s.out * (kKnobOffset * u * k), kKnobRadius * u);
    d = s.edge == CutEdge::Tab ? std::min(d, knob) : std::max(d, -knob);
  }
  return d;
}

// Bilinear sample at pixel coordinates (x right, y down); transparent outside the image.
void Sample(const Image& img, float fx, float fy, float out[4]) {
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

}  // namespace

// The cell of a piece w×h pixels (its cell and the margin round it), in output pixels.
Vec2 CellPixels(int w, int h) {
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
  float sx = static_cast<float>(whole.w) / (static_cast<float>(cut.columns) * cell.x);
  float sy = static_cast<float>(whole.h) / (static_cast<float>(cut.rows) * cell.y);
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
      if (cut.outline) {
        Color c = Mix(kFill, kLine, rim);
        float a = c.a * cover;
        o[0] = c.r * a, o[1] = c.g * a, o[2] = c.b * a, o[3] = a;
        continue;
      }
      float s[4];
      Sample(whole, (cx + p.x) * sx, (cy - p.y) * sy, s);
      float shade = 1 - 0.4f * rim;
      o[0] = s[0] * shade * cover, o[1] = s[1] * shade * cover, o[2] = s[2] * shade * cover, o[3] = s[3] * cover;
    }
  return out;
}

// `src` drawn over `dst` with its top-left corner at (x0, y0); both premultiplied.
void BlitOver(Image& dst, const Image& src, int x0, int y0) {
  for (int y = std::max(0, -y0); y < src.h && y + y0 < dst.h; ++y)
    for (int x = std::max(0, -x0); x < src.w && x + x0 < dst.w; ++x) {
      const float* s = src.at(x, y);
      if (s[3] <= 0) continue;
      float* d = dst.at(x + x0, y + y0);
      for (int ch = 0; ch < 4; ++ch) d[ch] = s[ch] + d[ch] * (1 - s[3]);
    }
}

namespace {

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

}  // namespace

// A part of a composition in a w×h image: the piece (its cut of the whole picture), a ring along its
// outline, or a soft halo just outside it. `composed(ppu)` gives the whole picture at that scale.
Image ComposedPartImage(const ComposedPicture& p, const ComposedPart& cut, int w, int h, const Composer& composed) {
  Image out(w, h);
  if (cut.column < 0) {  // the whole picture
    const float ppu = std::min(static_cast<float>(w) / p.size.x, static_cast<float>(h) / p.size.y);
    return FitInto(composed(ppu), w, h);
  }
  const Vec2 size = ComposedPictures::PieceSize(p), centre = ComposedPictures::CellCentre(p, cut.column, cut.row);
  const float ppu = std::min(static_cast<float>(w) / size.x, static_cast<float>(h) / size.y);
  const Image* whole = cut.part == PartKind::Piece ? &composed(ppu) : nullptr;
  const float ring = std::max(1.5f, 0.06f * ppu), halo = std::max(3.0f, 0.22f * ppu);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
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
          SampleInto(*whole, (q.x + p.size.x / 2) * ppu, (p.size.y / 2 - q.y) * ppu, c);
          for (int ch = 0; ch < 4; ++ch) o[ch] = c[ch] * cover;
          break;
        }
        case PartKind::Border: {
          // Astride the outline, so the rings of two neighbours lie on one line.
          const float a = Clamp01(0.5f - (std::fabs(d) - ring / 2));
          for (int ch = 0; ch < 4; ++ch) o[ch] = a;
          break;
        }
        case PartKind::Halo: {
          if (d <= -0.5f || d >= halo) break;
          const float fall = 1 - Clamp01(d / halo);
          const float a = 0.6f * fall * fall * Clamp01(d + 0.5f);
          for (int ch = 0; ch < 4; ++ch) o[ch] = a;
          break;
        }
      }
    }
  return out;
}

}  // namespace Kinnoli::Sdl::Paint
