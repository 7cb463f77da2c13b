// SPDX-License-Identifier: GPL-3.0-or-later
// Emoji glyphs as premultiplied images, and the pixel work every picture shares: resampling to a size,
// tinting and turning.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "backends/sdl/paint/canvas.h"

struct SDL_Surface;

namespace Kinnoli::Sdl::Paint {

/// The first code point of UTF-8 `s` (0 when empty).
std::uint32_t FirstCodePoint(std::string_view s);
/// The surface's opaque part as a premultiplied image (null when it cannot be read).
std::unique_ptr<Image> TrimmedImage(SDL_Surface* glyph);
/// `src` scaled to fit and centred in a w×h image, tent-filtered.
Image FitInto(const Image& src, int w, int h);
/// Multiplies a premultiplied image by a colour and an opacity.
void TintImage(Image& img, Color tint, float alpha);
/// The image mirrored (optionally), then turned `degrees` counter-clockwise, in its bounding box.
Image TurnImage(const Image& src, int degrees, bool flip);

}  // namespace Kinnoli::Sdl::Paint
