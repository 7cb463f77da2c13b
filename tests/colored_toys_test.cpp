// SPDX-License-Identifier: GPL-3.0-or-later
// The coloured-toys game: the boxes coming in, toys into their places, a star per toy and the egg.
#include <gtest/gtest.h>

#include "minigames/handlers/win_colored_toys.h"
#include "minigames/pieces/colored_toy_system.h"
#include "staged_world.h"

using namespace Kinnoli;

namespace {

// Plays the scene built as number 111 on a simulated clock, then checks live components, star
// state and the recorded triggers, sounds and logs. Tests call Start first, and those that drag
// toys run the world for 4 s beforehand, because the last box triggers only at about 3.1 s. Points
// normally reach the handler through a dropped toy; only the stray tenth point is added by calling
// the handler directly.
class ColoredToysTest : public Testing::StagedGameTest {
 protected:
  void Start() { StagedGameTest::Start(111, [] { Scenes::BuildColoredToys(111); }); }
  static ColoredToySystem* Toy(const std::string& name) { return Named(name).Get<ColoredToySystem>(); }
  static WinColoredToys* Handler() { return Named("WinColoredToys").Get<WinColoredToys>(); }
  /// Drops `toy` `offset` away from its own place.
  void Drop(ColoredToySystem* toy, Vec3 offset = {}) {
    w.DragOntoTarget(*toy, offset);
  }
  // Three colours times three shapes give the nine toys, found by names such as "Red Ball". The
  // 0.1 s after each drop lets the world move on before the next drag.
  void PlaceAll() {
    for (const char* colour : {"Red", "Blue", "Yellow"})
      for (const char* shape : {"Ball", "Block", "Heart"}) {
        Drop(Toy(std::string(colour) + " " + shape));
        w.Run(0.1);
      }
  }
};

TEST_F(ColoredToysTest, BoxesComeInOneAfterTheOtherWithTheirPlaces) {
  Start();
  const Vec3 placeBefore = Named("Blue Ball Place").transform.position();
  w.Run(5);
  const char* boxes[3] = {"Red Box", "Blue Box", "Yellow Box"};
  const double expected[3] = {2.5, 2.8, 3.1};
  for (int i = 0; i < 3; ++i) {
    auto in = w.Times("trigger", "object", boxes[i]);
    ASSERT_EQ(in.size(), 1u) << boxes[i];
    EXPECT_NEAR(in[0], expected[i], 0.05) << boxes[i];
  }
  EXPECT_NEAR(Named("Blue Box").transform.position().y, -2.9f, 1e-4);
  // The places ride up with their box.
  EXPECT_NEAR(Named("Blue Ball Place").transform.position().y - placeBefore.y, 8, 1e-4);
}

struct DropCase {
  // Becomes the suffix of the generated test name, so it must be unique in the list and hold only
  // characters gtest accepts there.
  const char* name;
  Vec3 offset;
  bool correct;
};

class ColoredToyDrop : public ColoredToysTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ColoredToyDrop, OnlyItsOwnPlaceCountsAndEarnsAStar) {
  Start();
  w.Run(4);
  ColoredToySystem* toy = Toy("Red Heart");
  Drop(toy, GetParam().offset);
  w.Run(0.1);
  EXPECT_EQ(toy->finish, GetParam().correct);
  EXPECT_EQ(Handler()->points(), GetParam().correct ? 1 : 0);
  EXPECT_EQ(StarEarned(1), GetParam().correct);
}

INSTANTIATE_TEST_SUITE_P(Edges, ColoredToyDrop,
                         // the edges of the place: the piece model's drop tolerance table
                         ::testing::Values(DropCase{"OnThePlace", {0, 0, 0}, true},
                                           DropCase{"InTheNextBox", {5.8f, 0, 0}, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ColoredToysTest, APlacedToySettlesBelowLiftedOnesAndAMissedOneEndsAboveThem) {
  Start();
  w.Run(4);
  ColoredToySystem* placed = Toy("Blue Block");
  // Right after the drop the toy still has its lifted order 36; the change to 29, with the trail
  // one below at 28, is checked 0.6 s later.
  Drop(placed);
  EXPECT_EQ(placed->Get<Sprite>()->sortingOrder, 36);
  w.Run(0.6);
  EXPECT_EQ(placed->Get<Sprite>()->sortingOrder, 29);
  EXPECT_EQ(placed->Get<Trail>()->sortingOrder, 28);
  EXPECT_EQ(w.Times("trigger", "trigger", "ColoredToys_Jump").size(), 1u);
  EXPECT_LT(Apart(placed->transform().position(), placed->correctForm->transform.position()), 1e-3f);
  EXPECT_FALSE(placed->Get<BoxCollider>()->enabled);

  ColoredToySystem* missed = Toy("Yellow Ball");
  const Vec3 home = missed->transform().position();
  Drop(missed, {0, 5, 0});
  EXPECT_EQ(missed->Get<Sprite>()->color, Piece::kWrongTint);
  w.Run(1.2);
  EXPECT_EQ(missed->Get<Sprite>()->color, Color::White());
  EXPECT_LT(Apart(missed->transform().position(), home), 1e-3f);
  EXPECT_EQ(missed->Get<Sprite>()->sortingOrder, 36);
  // The missed toy is home and white after 1.2 s but still at order 36. Only in this further
  // second does it reach 37, above both a lifted toy at 36 and a placed one at 29.
  w.Run(1);
  EXPECT_EQ(missed->Get<Sprite>()->sortingOrder, 37);
  EXPECT_EQ(missed->Get<Trail>()->sortingOrder, 36);
  EXPECT_EQ(w.Times("sound", "object", "Oo").size(), 1u);
}

TEST_F(ColoredToysTest, EveryToyEarnsAStarAndTheNinthBringsTheCelebrationAndTheEgg) {
  Start();
  w.Run(4);
  PlaceAll();
  EXPECT_EQ(Handler()->points(), 9);
  for (int s = 1; s <= 9; ++s) EXPECT_TRUE(StarEarned(s)) << s;
  // The time of the ninth point, from which the celebration delay is measured; at(0) throws if
  // that line was never logged.
  const double last = w.Times("log", "text", "Poin = 9").at(0);
  EXPECT_FALSE(EggShown());
  w.Run(2.2);
  auto win = w.Times("log", "text", "WIN");
  ASSERT_EQ(win.size(), 1u);
  EXPECT_NEAR(win[0] - last, 1, 0.05);
  EXPECT_TRUE(EggShown());
  // A stray extra point only writes its line.
  Handler()->AddPoints();
  // Three seconds outlast the 1 s delay of the celebration, so a second WIN caused by the tenth
  // point would show in the count below.
  w.Run(3);
  EXPECT_TRUE(w.Logged("Poin = 10"));
  EXPECT_EQ(w.Times("log", "text", "WIN").size(), 1u);
}

}  // namespace
