// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures cut from other pictures: jigsaw boards and their pieces, and the parts of composed pictures.
#pragma once
#include <functional>

#include "backends/sdl/emoji.h"
#include "backends/sdl/paint/canvas.h"
#include "platform/media/composed_picture.h"
#include "platform/media/picture_cut.h"

namespace Kinnoli::Sdl::Paint {

/// A board: a backdrop fading from top to bottom, a pale sun and a band of ground, the emoji big in front.
Image BoardImage(const BoardPicture& b, const PackedImage* emoji, int w, int h);
/// The cell of a piece w×h pixels (its cell and the margin round it), in output pixels.
Vec2 CellPixels(int w, int h);
/// One piece: its part of `whole` inside its outline, with a darker rim just inside the cut so that pieces
/// read apart; or, for a slot, only the outline over a faint fill.
Image CutImage(const PictureCut& cut, const Image& whole, int w, int h);
/// `src` drawn over `dst` with its top-left corner at (x0, y0); both premultiplied.
void BlitOver(Image& dst, const Image& src, int x0, int y0);
/// The whole composed picture at a scale (pixels per unit).
using Composer = std::function<const PackedImage&(float)>;
/// A part of a composition in a w×h image: the piece (its cut of the whole picture), a ring along its
/// outline, or a soft halo just outside it. `composed(ppu)` gives the whole picture at that scale.
Image ComposedPartImage(const ComposedPicture& p, const ComposedPart& cut, int w, int h, const Composer& composed);

}  // namespace Kinnoli::Sdl::Paint
