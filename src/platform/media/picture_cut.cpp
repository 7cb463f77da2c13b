// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/picture_cut.h"

#include <charconv>
#include <cstdio>

namespace Kinnoli {
namespace {

// Both names start with a fixed prefix that the parsers test first, so any other picture name
// comes back as nothing.
constexpr std::string_view kCut = "cut:", kBoard = "board:";

char EdgeChar(CutEdge e) { return e == CutEdge::Tab ? '+' : e == CutEdge::Notch ? '-' : '0'; }
std::optional<CutEdge> EdgeOf(char c) {
  switch (c) {
    case '+': return CutEdge::Tab;
    case '-': return CutEdge::Notch;
    case '0': return CutEdge::Straight;
    default: return std::nullopt;
  }
}

// Reads an unsigned number and the separator after it; false when either is missing.
bool ReadNumber(std::string_view& s, int& out, char separator) {
  // from_chars takes a minus sign for an int, so negatives are refused by the last test; a number
  // too big for int sets ec. The end is compared with the end of the text before *end is read.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec != std::errc() || end == s.data() + s.size() || *end != separator || out < 0) return false;
  s.remove_prefix(static_cast<size_t>(end - s.data()) + 1);
  return true;
}

// Which way the inner edge after a cell bends, for a fixed pattern per seed.
CutEdge Bend(unsigned seed, int a, int b, int axis) {
  // Unsigned arithmetic wraps, so the same seed, cell and axis give the same bend on each call,
  // which lets two neighbours work out their shared edge separately.
  unsigned h = 2166136261u;
  for (unsigned v : {seed, static_cast<unsigned>(a), static_cast<unsigned>(b), static_cast<unsigned>(axis)})
    h = (h ^ v) * 16777619u;
  // Multiplying by an odd number leaves the lowest bit as the mere parity of the inputs; folding
  // bit 13 into it makes the choice depend on more than that.
  h ^= h >> 13;
  return (h & 1) ? CutEdge::Tab : CutEdge::Notch;
}
// Relies on the enum values -1, 0 and 1: negating swaps Tab and Notch and leaves Straight alone.
CutEdge Opposite(CutEdge e) { return static_cast<CutEdge>(-static_cast<int>(e)); }

std::string Hex(Color c) {
  // Clamping keeps each channel to two hex digits, so six digits and the terminator fit in buf.
  // Adding 0.5 rounds to nearest: 0.5 becomes 128, written "80". Alpha is not stored.
  auto byte = [](float v) { return static_cast<unsigned>(Clamp01(v) * 255 + 0.5f); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return buf;
}
std::optional<Color> FromHex(std::string_view s) {
  if (s.size() != 6) return std::nullopt;
  unsigned v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + 6, v, 16);
  // from_chars stops quietly at the first non-hex character, so "12g456" is caught only by the
  // test on end.
  if (ec != std::errc() || end != s.data() + 6) return std::nullopt;
  return Color{static_cast<float>((v >> 16) & 255) / 255, static_cast<float>((v >> 8) & 255) / 255,
               static_cast<float>(v & 255) / 255, 1};
}

}  // namespace

PictureCut GridCut(int columns, int rows, int column, int row, unsigned seed) {
  PictureCut c;
  c.columns = columns, c.rows = rows, c.column = column, c.row = row;
  // A cell decides its right and bottom edges; left and top are the opposite of what the neighbour
  // decided. In a 3x2 grid, cell (1,0) takes its left from Bend(seed, 0, 0, 0) reversed, and its
  // top stays Straight.
  if (column + 1 < columns) c.right = Bend(seed, column, row, 0);
  if (column > 0) c.left = Opposite(Bend(seed, column - 1, row, 0));
  if (row + 1 < rows) c.bottom = Bend(seed, column, row, 1);
  if (row > 0) c.top = Opposite(Bend(seed, column, row - 1, 1));
  return c;
}

Vec2 CutCellSize(const PictureCut& cut, Vec2 whole) {
  // Counts below 1 are treated as 1, which avoids dividing by zero for a cut filled in by hand.
  return {whole.x / static_cast<float>(std::max(1, cut.columns)), whole.y / static_cast<float>(std::max(1, cut.rows))};
}

Vec2 CutPieceSize(const PictureCut& cut, Vec2 whole) {
  Vec2 cell = CutCellSize(cut, whole);
  // Doubled because the margin lies on both sides. A 6x2 picture cut 3x2 has 2x1 cells, a margin
  // of 0.6 in all and pieces of 2.6x1.6.
  float margin = 2 * kCutMargin * std::min(cell.x, cell.y);
  return {cell.x + margin, cell.y + margin};
}

Vec2 CutCellCentre(const PictureCut& cut, Vec2 whole) {
  Vec2 cell = CutCellSize(cut, whole);
  // Rows count downwards while y grows upwards, hence the subtraction. In that 6x2 picture, cell
  // (1,0) has its centre at (0, 0.5).
  return {(static_cast<float>(cut.column) + 0.5f) * cell.x - whole.x / 2,
          whole.y / 2 - (static_cast<float>(cut.row) + 0.5f) * cell.y};
}

std::string CutPictureName(const PictureCut& cut, const std::string& whole) {
  std::string s(kCut);
  s += std::to_string(cut.columns) + "x" + std::to_string(cut.rows) + ":" + std::to_string(cut.column) + "," +
       std::to_string(cut.row) + ":";
  // ParseCutPicture reads the edges back by position, so both must keep this order.
  for (CutEdge e : {cut.top, cut.right, cut.bottom, cut.left}) s += EdgeChar(e);
  s += cut.outline ? ":o:" : ":p:";
  // The whole's name goes last and unescaped, so it may hold colons of its own, even another cut.
  return s + whole;
}

std::optional<std::pair<PictureCut, std::string>> ParseCutPicture(std::string_view s) {
  if (!s.starts_with(kCut)) return std::nullopt;
  s.remove_prefix(kCut.size());
  PictureCut c;
  if (!ReadNumber(s, c.columns, 'x') || !ReadNumber(s, c.rows, ':') || !ReadNumber(s, c.column, ',') ||
      !ReadNumber(s, c.row, ':'))
    return std::nullopt;
  if (c.columns < 1 || c.rows < 1 || c.column >= c.columns || c.row >= c.rows) return std::nullopt;
  // What is left must begin like "+-0+:p:": edges at 0 to 3, the mode at 5, colons at 4 and 6. The
  // size is tested first because the indexing is unchecked.
  if (s.size() < 7 || s[4] != ':' || s[6] != ':' || (s[5] != 'o' && s[5] != 'p')) return std::nullopt;
  CutEdge* edges[] = {&c.top, &c.right, &c.bottom, &c.left};
  for (int i = 0; i < 4; ++i) {
    auto e = EdgeOf(s[static_cast<size_t>(i)]);
    if (!e) return std::nullopt;
    *edges[i] = *e;
  }
  c.outline = s[5] == 'o';
  s.remove_prefix(7);
  if (s.empty()) return std::nullopt;
  return std::pair{c, std::string(s)};
}

std::string BoardPictureName(const BoardPicture& board) {
  return std::string(kBoard) + Hex(board.top) + "," + Hex(board.bottom) + ":" + board.emoji;
}

std::optional<BoardPicture> ParseBoardPicture(std::string_view s) {
  if (!s.starts_with(kBoard)) return std::nullopt;
  s.remove_prefix(kBoard.size());
  // Fixed offsets: top colour at 0, comma at 6, bottom colour at 7, colon at 13, emoji from 14. A
  // minimum of 15 means an empty emoji is refused.
  if (s.size() < 15 || s[6] != ',' || s[13] != ':') return std::nullopt;
  auto top = FromHex(s.substr(0, 6)), bottom = FromHex(s.substr(7, 6));
  if (!top || !bottom) return std::nullopt;
  return BoardPicture{std::string(s.substr(14)), *top, *bottom};
}

}  // namespace Kinnoli
