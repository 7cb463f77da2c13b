// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/composed_picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "platform/core/context.h"

namespace Kinnoli {
namespace {

// Each composition is kept whole and never changed once registered: a drawing in progress keeps the one
// it started from while the game registers another under the name.
struct Compositions {
  // std::less<> lets Shared look up a string_view without building a std::string.
  std::map<std::string, std::shared_ptr<const ComposedPicture>, std::less<>> byName;
};
std::map<std::string, std::shared_ptr<const ComposedPicture>, std::less<>>& Registry() {
  return RunContext::Current().Get<Compositions>().byName;
}

constexpr std::string_view kPrefix = "composed:";
constexpr float kTabOffset = 0.55f;  // tab centre past the edge, in tab radii: a neck, then a round head

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Circle(Vec2 p, Vec2 c, float r) { return Length(p - c) - r; }
// Signed distance, negative inside; q is how far the point lies past the box on each axis.
// Outside, the positive parts form a length, as q = (3, 4) gives 5; inside, the nearest side
// counts, as q = (-1, -1.5) gives -1.
float Box(Vec2 p, Vec2 c, Vec2 half) {
  Vec2 q{std::fabs(p.x - c.x) - half.x, std::fabs(p.y - c.y) - half.y};
  Vec2 out{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Length(out) + std::min(std::max(q.x, q.y), 0.0f);
}

// The whole text must be a number. `out` may already be written when this returns false, as for
// "1x".
bool ParseInt(std::string_view s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && end == s.data() + s.size();
}

}  // namespace

void ComposedPictures::Register(const std::string& name, ComposedPicture picture) {
  Registry()[name] = std::make_shared<const ComposedPicture>(std::move(picture));
}

// The registry keeps ownership: the pointer can dangle once the name is registered again or Clear
// runs. Use Shared to hold on to a composition.
const ComposedPicture* ComposedPictures::Find(std::string_view name) { return Shared(name).get(); }

std::shared_ptr<const ComposedPicture> ComposedPictures::Shared(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

void ComposedPictures::Clear() { Registry().clear(); }

std::string ComposedPictures::PictureName(const std::string& composition, int column, int row, PartKind part) {
  std::string name = std::string(kPrefix) + composition + "#" + std::to_string(column) + "," + std::to_string(row);
  if (part == PartKind::Border) name += ":border";
  if (part == PartKind::Halo) name += ":halo";
  return name;
}

std::string ComposedPictures::WholeName(const std::string& composition) { return std::string(kPrefix) + composition; }

std::optional<ComposedPart> ComposedPictures::Parse(std::string_view picture) {
  if (!picture.starts_with(kPrefix)) return std::nullopt;
  picture.remove_prefix(kPrefix.size());
  ComposedPart out;
  // The last '#' splits, so a composition called "a#b" is still read from "composed:a#b#1,0". With
  // no '#' the column and row stay -1.
  size_t hash = picture.rfind('#');
  if (hash == std::string_view::npos) {
    if (picture.empty()) return std::nullopt;
    out.composition = std::string(picture);
    return out;
  }
  out.composition = std::string(picture.substr(0, hash));
  std::string_view cell = picture.substr(hash + 1);
  if (size_t colon = cell.find(':'); colon != std::string_view::npos) {
    std::string_view part = cell.substr(colon + 1);
    if (part == "border") out.part = PartKind::Border;
    else if (part == "halo") out.part = PartKind::Halo;
    else return std::nullopt;
    cell = cell.substr(0, colon);
  }
  size_t comma = cell.find(',');
  // Negative cells are refused because -1 stands for the whole composition. Upper bounds go
  // unchecked, since the composition is not looked up here.
  if (out.composition.empty() || comma == std::string_view::npos || !ParseInt(cell.substr(0, comma), out.column) ||
      !ParseInt(cell.substr(comma + 1), out.row) || out.column < 0 || out.row < 0)
    return std::nullopt;
  return out;
}

Vec2 ComposedPictures::CellSize(const ComposedPicture& p) {
  // At least 1, so a grid of 0 columns or rows does not divide by zero.
  return {p.size.x / static_cast<float>(std::max(1, p.cut.columns)),
          p.size.y / static_cast<float>(std::max(1, p.cut.rows))};
}

Vec2 ComposedPictures::CellCentre(const ComposedPicture& p, int column, int row) {
  // With the default 8 x 6 cut 2 x 2, cells are 4 x 3 and cell (0, 0) is centred on (-2, 1.5).
  Vec2 cell = CellSize(p);
  return {-p.size.x / 2 + cell.x * (static_cast<float>(column) + 0.5f),
          p.size.y / 2 - cell.y * (static_cast<float>(row) + 0.5f)};
}

float ComposedPictures::TabReach(const ComposedPicture& p) {
  if (!p.cut.tabs) return 0;
  Vec2 cell = CellSize(p);
  // The head's centre lies kTabOffset radii past the edge and its far side one radius more. For 4
  // x 3 cells at the default radius: 0.16 * 3 * 1.55 = 0.744.
  return p.cut.tabRadius * std::min(cell.x, cell.y) * (1 + kTabOffset);
}

Vec2 ComposedPictures::PieceSize(const ComposedPicture& p) {
  Vec2 cell = CellSize(p);
  float reach = TabReach(p);
  return {cell.x + 2 * reach, cell.y + 2 * reach};
}

bool ComposedPictures::TabOut(const ComposedPicture& p, int column, int row, bool vertical) {
  // The answer is computed from seed, cell and direction alone, so both pieces at an edge get the
  // same one with nothing stored. Changing any constant here recuts existing pictures.
  std::uint32_t h = Mix32(p.cut.seed * 0x9E3779B1u ^ Mix32(static_cast<std::uint32_t>(column) * 73856093u ^
                                                       static_cast<std::uint32_t>(row) * 19349663u ^
                                                       (vertical ? 0x5bd1e995u : 0u)));
  return (h & 1u) != 0;
}

float ComposedPictures::PieceDistance(const ComposedPicture& p, int column, int row, Vec2 point) {
  const Vec2 cell = CellSize(p), centre = CellCentre(p, column, row);
  float d = Box(point, centre, {cell.x / 2, cell.y / 2});
  if (!p.cut.tabs) return d;
  const float r = p.cut.tabRadius * std::min(cell.x, cell.y), off = r * kTabOffset;
  // The plain box distance has the right sign here, and skipping the edges saves their hashes and
  // circles.
  if (d < -(off + r)) return d;  // deeper inside than any hollow reaches
  // Each inner edge: a round tab on one side, the matching hollow on the other.
  struct Edge {
    int dc, dr;  // towards the neighbour
  };
  for (Edge e : {Edge{1, 0}, Edge{-1, 0}, Edge{0, 1}, Edge{0, -1}}) {
    const int nc = column + e.dc, nr = row + e.dr;
    // No neighbour on this side: the picture's outer edge stays straight.
    if (nc < 0 || nr < 0 || nc >= p.cut.columns || nr >= p.cut.rows) continue;
    const bool vertical = e.dc != 0;
    // The edge is owned by its left or upper cell; TabOut speaks for that one.
    const int oc = std::min(column, nc), orow = std::min(row, nr);
    const bool ownerOut = TabOut(p, oc, orow, vertical);
    // Both neighbours ask about the same owner and one negates the answer, so exactly one gets the
    // tab. If TabOut is true for (0, 0), that piece has the tab and (1, 0) the hollow.
    const bool mine = (oc == column && orow == row) ? ownerOut : !ownerOut;
    const Vec2 normal{static_cast<float>(e.dc), -static_cast<float>(e.dr)};  // rows count downwards
    const Vec2 edgeMid = centre + Vec2{normal.x * cell.x / 2, normal.y * cell.y / 2};
    // Both signs lead to the same circle. With the 4 x 3 cells above, off is 0.264: (0, 0) adds it
    // going right from (0, 1.5), (1, 0) subtracts it going left, and both get (0.264, 1.5).
    // Otherwise pieces would overlap or leave gaps.
    const Vec2 head = mine ? edgeMid + normal * off : edgeMid - normal * off;
    // min joins the tab to the piece; max with the negated circle cuts the hollow out.
    if (mine)
      d = std::min(d, Circle(point, head, r));
    else
      d = std::max(d, -Circle(point, head, r));
  }
  return d;
}

}  // namespace Kinnoli
