// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures made of other pictures: a jigsaw board (an emoji drawn big on a backdrop) and the pieces it is
// cut into. Like "shape:NAME" they are picture names; the window backend draws them, headless runs keep
// them as names.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace Kinnoli {

/// How one edge of a piece is shaped: a round tab out, the matching notch in, or a straight cut.
enum class CutEdge : signed char { Notch = -1, Straight = 0, Tab = 1 };

/// One cell of a picture cut into a grid of columns × rows (row 0 at the top).
struct PictureCut {
  int columns = 1, rows = 1;
  int column = 0, row = 0;
  CutEdge top = CutEdge::Straight, right = CutEdge::Straight, bottom = CutEdge::Straight, left = CutEdge::Straight;
  bool outline = false;  ///< only the piece's outline on a faint fill (a slot), not its part of the picture
  bool operator==(const PictureCut&) const = default;
};

/// How far past its cell a piece's picture reaches on every side, as a share of the cell's shorter side;
/// its tabs stay inside this margin.
inline constexpr float kCutMargin = 0.3f;

/// Cell (`column`, `row`) of a grid whose inner edges are tabs and notches that fit their neighbours, the
/// pattern fixed by `seed`; the outer edges are straight.
PictureCut GridCut(int columns, int rows, int column, int row, unsigned seed);
/// World size of one cell when the whole picture is `whole`.
Vec2 CutCellSize(const PictureCut& cut, Vec2 whole);
/// World size of a piece's picture (its cell with the margin on every side).
Vec2 CutPieceSize(const PictureCut& cut, Vec2 whole);
/// Where the centre of the cell sits, relative to the centre of the whole picture.
Vec2 CutCellCentre(const PictureCut& cut, Vec2 whole);

/// "cut:3x2:1,0:+-0+:p:" followed by the whole picture's name.
std::string CutPictureName(const PictureCut& cut, const std::string& whole);
/// The cut and the whole picture's name, or nothing when `name` is not a well-formed cut.
std::optional<std::pair<PictureCut, std::string>> ParseCutPicture(std::string_view name);

/// The emoji of a board and the backdrop it stands on, fading from `top` to `bottom`.
struct BoardPicture {
  std::string emoji;
  Color top, bottom;
};
/// "board:RRGGBB,RRGGBB:" followed by the emoji.
std::string BoardPictureName(const BoardPicture& board);
std::optional<BoardPicture> ParseBoardPicture(std::string_view name);

}  // namespace Kinnoli
