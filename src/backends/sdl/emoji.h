// SPDX-License-Identifier: GPL-3.0-or-later
// Emoji glyphs as premultiplied images, and the pixel work every picture shares: resampling to a size,
// tinting and turning.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "backends/sdl/paint/canvas.h"

struct SDL_Surface;

namespace Kinnoli::Sdl::Paint {

/// The first code point of UTF-8 `s` (0 when empty).
std::uint32_t FirstCodePoint(std::string_view s);
/// Premultiplied RGBA in bytes, rows top to bottom: a picture kept to draw from, a quarter of an Image.
struct PackedImage {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  PackedImage() = default;
  PackedImage(int aw, int ah) : w(aw), h(ah), px(static_cast<size_t>(aw) * static_cast<size_t>(ah) * 4, 0) {}
  const std::uint8_t* at(int x, int y) const {
    return &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
  }
};

/// `img` in bytes, rounded to the nearest step.
PackedImage Pack(const Image& img);
/// The surface's opaque part, premultiplied (null when it cannot be read).
std::unique_ptr<PackedImage> TrimmedImage(SDL_Surface* glyph);
/// `src` scaled to fit and centred in a w×h image, tent-filtered.
Image FitInto(const Image& src, int w, int h);
Image FitInto(const PackedImage& src, int w, int h);
/// Multiplies a premultiplied image by a colour and an opacity.
void TintImage(Image& img, Color tint, float alpha);
/// The image mirrored (optionally), then turned `degrees` counter-clockwise, in its bounding box.
Image TurnImage(const Image& src, int degrees, bool flip);

}  // namespace Kinnoli::Sdl::Paint
