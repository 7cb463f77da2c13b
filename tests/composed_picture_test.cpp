// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting a composed picture into jigsaw pieces: names, and pieces that tile the picture exactly.
#include <gtest/gtest.h>

#include "platform/media/composed_picture.h"

using namespace Kinnoli;

namespace {

ComposedPicture Picture(int columns, int rows, bool tabs, std::uint32_t seed) {
  ComposedPicture p;
  p.size = {7, 5};
  p.cut.columns = columns;
  p.cut.rows = rows;
  p.cut.tabs = tabs;
  p.cut.seed = seed;
  return p;
}

struct CutCase {
  int columns, rows;
  bool tabs;
  std::uint32_t seed;
};
std::string CaseName(const ::testing::TestParamInfo<CutCase>& info) {
  const CutCase& c = info.param;
  return std::to_string(c.columns) + "x" + std::to_string(c.rows) + (c.tabs ? "Tabs" : "Clean") + "Seed" +
         std::to_string(c.seed);
}

class ComposedCutTiling : public ::testing::TestWithParam<CutCase> {};

// Every point of the picture belongs to exactly one piece, so the pieces put back show the picture whole
// with no gap and no overlap. Points on a seam are skipped.
TEST_P(ComposedCutTiling, EveryPointBelongsToExactlyOnePiece) {
  const CutCase& c = GetParam();
  const ComposedPicture p = Picture(c.columns, c.rows, c.tabs, c.seed);
  constexpr int kSteps = 140;
  int seams = 0;
  for (int i = 0; i < kSteps; ++i)
    for (int j = 0; j < kSteps; ++j) {
      const Vec2 q{(static_cast<float>(i) + 0.5f) / kSteps * p.size.x - p.size.x / 2,
                   (static_cast<float>(j) + 0.5f) / kSteps * p.size.y - p.size.y / 2};
      int inside = 0;
      bool onSeam = false;
      for (int col = 0; col < c.columns; ++col)
        for (int row = 0; row < c.rows; ++row) {
          const float d = ComposedPictures::PieceDistance(p, col, row, q);
          if (std::fabs(d) < 1e-3f) onSeam = true;
          if (d < 0) ++inside;
        }
      if (onSeam) {
        ++seams;
        continue;
      }
      ASSERT_EQ(inside, 1) << "at (" << q.x << ", " << q.y << ")";
    }
  EXPECT_LT(seams, kSteps * kSteps / 50);
}
INSTANTIATE_TEST_SUITE_P(Cuts, ComposedCutTiling,
                         ::testing::Values(CutCase{2, 2, true, 1}, CutCase{2, 2, true, 8}, CutCase{3, 2, true, 5},
                                           CutCase{2, 2, false, 1}),
                         CaseName);

TEST(ComposedCut, TabsReachIntoTheNeighbourAndStayInsideThePieceSprite) {
  const ComposedPicture p = Picture(2, 2, true, 3);
  const Vec2 cell = ComposedPictures::CellSize(p), size = ComposedPictures::PieceSize(p);
  const float reach = ComposedPictures::TabReach(p);
  EXPECT_NEAR(size.x, cell.x + 2 * reach, 1e-5f);
  // The right edge of the top-left piece: just past its middle, one piece or the other has the tab.
  const Vec2 edge = ComposedPictures::CellCentre(p, 0, 0) + Vec2{cell.x / 2, 0};
  const Vec2 past = edge + Vec2{reach * 0.9f, 0};
  const bool leftHasTab = ComposedPictures::TabOut(p, 0, 0, true);
  EXPECT_EQ(ComposedPictures::PieceDistance(p, 0, 0, past) < 0, leftHasTab);
  EXPECT_EQ(ComposedPictures::PieceDistance(p, 1, 0, past) < 0, !leftHasTab);
  // The outer edges are straight: nothing lies beyond the picture.
  EXPECT_GT(ComposedPictures::PieceDistance(p, 0, 0, {-p.size.x / 2 - 0.05f, 1}), 0);
}

TEST(ComposedCut, NamesReadBackAndOtherPicturesAreNotCuts) {
  for (PartKind part : {PartKind::Piece, PartKind::Border, PartKind::Halo}) {
    auto parsed = ComposedPictures::Parse(ComposedPictures::PictureName("farm", 1, 0, part));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->composition, "farm");
    EXPECT_EQ(parsed->column, 1);
    EXPECT_EQ(parsed->row, 0);
    EXPECT_EQ(parsed->part, part);
  }
  auto whole = ComposedPictures::Parse(ComposedPictures::WholeName("sea"));
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->column, -1);
  for (const char* other : {"🐮", "shape:card", "composed:", "composed:farm#1", "composed:farm#a,b", "composed:farm#1,0:glow",
                            "composed:#0,0", "cut:2x2:0,0:0+0-:p:🐮"})
    EXPECT_FALSE(ComposedPictures::Parse(other)) << other;
}

}  // namespace
