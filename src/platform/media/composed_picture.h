// SPDX-License-Identifier: GPL-3.0-or-later
// A picture composed of other pictures, and its cut into jigsaw pieces. The game registers a composition
// by name and gives its pieces sprites named after a part of it; the window backend draws the whole
// composition once and shows each piece as its part of that one image.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace Kinnoli {

/// One picture (an emoji or "shape:NAME") placed in a composition, in the composition's units (origin
/// at its centre, y up). Later layers draw over earlier ones.
struct PictureLayer {
  std::string picture;
  Vec2 centre;
  Vec2 size{1, 1};
  Color tint = Color::White();
  float rotation = 0;  ///< degrees counter-clockwise
  bool flipX = false;
};

/// How a composition is cut: a grid of columns × rows pieces, with round tabs between neighbours or
/// straight (clean) cuts.
struct ComposedCut {
  int columns = 2, rows = 2;
  bool tabs = true;
  float tabRadius = 0.16f;  ///< of the smaller cell side
  std::uint32_t seed = 1;   ///< which side of each inner edge the tab pokes out of
};

struct ComposedPicture {
  Vec2 size{8, 6};  ///< world units at scale 1
  Color background = Color::White();
  std::vector<PictureLayer> layers;
  ComposedCut cut;
};

/// What a sprite shows of a composition: the piece itself, a thin ring along its edge, or a soft halo
/// just outside it.
enum class PartKind { Piece, Border, Halo };

/// A parsed cut picture name.
struct ComposedPart {
  std::string composition;
  int column = -1, row = -1;  ///< -1: the whole composition
  PartKind part = PartKind::Piece;
};

class ComposedPictures {
 public:
  /// Registers (or replaces) a composition under `name`.
  static void Register(const std::string& name, ComposedPicture picture);
  /// The composition under `name`, or nullptr.
  static const ComposedPicture* Find(std::string_view name);
  /// The same, to hold on to: it stays as it is if another is registered under the name meanwhile.
  static std::shared_ptr<const ComposedPicture> Shared(std::string_view name);
  static void Clear();

  /// The sprite picture of a part of a piece ("composed:NAME#c,r", "...:border", "...:halo").
  static std::string PictureName(const std::string& composition, int column, int row, PartKind part = PartKind::Piece);
  /// The sprite picture of the whole composition ("composed:NAME").
  static std::string WholeName(const std::string& composition);
  /// Reads a name made by PictureName or WholeName; nothing for any other picture.
  static std::optional<ComposedPart> Parse(std::string_view picture);

  /// Centre of cell (column, row) in the composition's units; row 0 is the top row.
  static Vec2 CellCentre(const ComposedPicture& p, int column, int row);
  static Vec2 CellSize(const ComposedPicture& p);
  /// How far a tab reaches past its cell edge (0 for clean cuts).
  static float TabReach(const ComposedPicture& p);
  /// Size of a piece's sprite: its cell grown by the tab reach on every side, so the sprite's centre is
  /// the cell's centre.
  static Vec2 PieceSize(const ComposedPicture& p);
  /// Signed distance from `point` (composition units) to the outline of piece (column, row): negative
  /// inside. Every point of the composition lies inside exactly one piece.
  static float PieceDistance(const ComposedPicture& p, int column, int row, Vec2 point);
  /// True when the inner edge right of (column, row) (`vertical`) or below it carries its tab on the
  /// side of (column, row).
  static bool TabOut(const ComposedPicture& p, int column, int row, bool vertical);
};

}  // namespace Kinnoli
