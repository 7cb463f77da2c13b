// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers game: each sum built and spoken part by part, the right card into the hole, a wrong one
// back in its own colour, the next sum, and the egg after the fifth.
#include <gtest/gtest.h>

#include "minigames/handlers/win_number.h"
#include "minigames/pieces/number_system.h"
#include "staged_world.h"

using namespace Kinnoli;

namespace {

// Plays scene 107 of the numbers game as a child would and checks it against engine time. Start
// builds the scene; the helpers then find the sums, cards and holes through the handler, so they
// can be used only after it. Each test lets a sum build for six seconds or more, and those about
// playing drop cards into holes with Drag. Results are read from the handler's points, the cards'
// state, and the trace of tweens, sounds and logs.
class NumbersTest : public Testing::StagedGameTest {
 protected:
  void Start() { StagedGameTest::Start(107, [] { Scenes::BuildNumbers(107); }); }
  static WinNumber* Handler() { return Named("WinNumber").Get<WinNumber>(); }
  // Sums are counted from 1 here and from 0 in the handler, so Sum(1) is Sums[0].
  static SceneObject& Sum(int n) { return *Handler()->Sums[static_cast<size_t>(n - 1)].Get(); }
  static NumberSystem* Card(int sum, const char* name) { return Sum(sum).FindChild(name)->Get<NumberSystem>(); }
  static Vec3 HoleOf(int sum) { return Sum(sum).FindChild("Hole")->transform.position(); }
  void Drop(NumberSystem* card, Vec3 to) { w.Drag(card->transform().position(), to); }
  /// The clips "NumberName" spoke since `since`, in order.
  std::vector<std::string> Spoken(double since = 0) const {
    std::vector<std::string> out;
    for (auto& e : Trace::Events())
      if (e.kind == "sound" && e.Text("object") == "NumberName" && e.t >= since) out.push_back(e.Text("clip"));
    return out;
  }
};

TEST_F(NumbersTest, EachSumIsBuiltPartByPartAndEveryPartSpoken) {
  Start();
  w.Run(6.5);
  // Scene 107 opens with 1 + 1.
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"voice/en/number_1", "voice/en/word_plus", "voice/en/number_1",
                                                "voice/en/word_equals"}));
  const char* parts[8] = {"A", "+", "B", "=", "Hole", "False1", "False2", "Correct"};
  // The terms and signs grow 0.75 s apart, the hole and the first wrong card follow after 1 s
  // each, the last two cards after 0.2 s each.
  const double grown[8] = {1, 1.75, 2.5, 3.25, 4.25, 5.25, 5.45, 5.65};
  for (int i = 0; i < 8; ++i) {
    auto at = Tweens(parts[i], "localScale");
    ASSERT_FALSE(at.empty()) << parts[i];
    EXPECT_NEAR(at.back(), grown[i], 0.06) << parts[i];
    EXPECT_FLOAT_EQ(Sum(1).FindChild(parts[i])->transform.localScale.x, 1) << parts[i];
  }
  EXPECT_FALSE(Sum(2).active());
  EXPECT_NEAR(Named("Baby Owl").transform.localPosition.y, -1.35f, 1e-4);
}

TEST_F(NumbersTest, TheRightCardSaysItsNumberAndAWrongOneGoesBackInItsOwnColour) {
  Start();
  w.Run(6);
  NumberSystem* wrong = Card(1, "False1");
  const Color own = wrong->originalColor;
  // A white card could not show whether its own colour or plain white came back.
  ASSERT_NE(own, Color::White());
  Drop(wrong, HoleOf(1));
  Sprite* badge = wrong->owner().FindChild("Shape")->Get<Sprite>();
  EXPECT_FALSE(wrong->finish);
  EXPECT_EQ(badge->color, Piece::kWrongTint);
  EXPECT_EQ(badge->sortingOrder, 15);
  w.Run(1.1);
  EXPECT_EQ(badge->color, own);
  EXPECT_EQ(badge->sortingOrder, 6);
  EXPECT_LT(Apart(wrong->transform().localPosition, wrong->resetPosition), 1e-3f);

  NumberSystem* right = Card(1, "Correct");
  // Taken before the drop, so the words spoken while the sum was built are left out of the
  // comparison.
  const double before = w.engine.time();
  Drop(right, HoleOf(1) + Vec3{3, -3, 0});  // 3 away on both axes still fits
  EXPECT_TRUE(right->finish);
  EXPECT_EQ(Spoken(before), std::vector<std::string>{"voice/en/number_2"});
  EXPECT_EQ(Handler()->points(), 1);
  EXPECT_TRUE(StarEarned(1));
}

TEST_F(NumbersTest, ASolvedSumShrinksAwayAndTheNextOneFollows) {
  Start();
  w.Run(6);
  Drop(Card(1, "Correct"), HoleOf(1));
  const double solved = w.engine.time();
  // The sum has shrunk to nothing 2.4 s after the drop but is switched off only by 2.6 s.
  w.Run(2.4);
  EXPECT_FLOAT_EQ(Sum(1).transform.localScale.x, 0);
  EXPECT_TRUE(Sum(1).active());
  w.Run(0.2);
  EXPECT_FALSE(Sum(1).active());
  w.Run(1.0);
  EXPECT_TRUE(Sum(2).active());
  auto shown = Tweens("A", "localScale");
  EXPECT_NEAR(shown.back() - solved, 3.5, 0.06);
  // Sum 2 of scene 107 is 2 + 1.
  EXPECT_EQ(Spoken(solved + 3).front(), "voice/en/number_2");
}

TEST_F(NumbersTest, TheFifthSumEndsWithTheCelebrationInsteadOfAnotherSum) {
  Start();
  w.Run(6);
  for (int n = 1; n <= 5; ++n) {
    Drop(Card(n, "Correct"), HoleOf(n));
    ASSERT_EQ(Handler()->points(), n);
    // The next sum starts 3.5 s after the drop, and its last card grows 4.65 s after its first, so
    // 5 s more is enough to build it.
    if (n < 5) w.Run(3.5 + 5);
  }
  const double last = w.engine.time();
  for (int s = 1; s <= 5; ++s) EXPECT_TRUE(StarEarned(s)) << s;
  w.Run(4.7);
  auto win = w.Times("log", "text", "WIN");
  ASSERT_EQ(win.size(), 1u);
  EXPECT_NEAR(win[0] - last, 3.5, 0.05);
  EXPECT_TRUE(EggShown());
  EXPECT_FALSE(Sum(5).active());
}

}  // namespace
