// SPDX-License-Identifier: GPL-3.0-or-later
// The cooking game: vegetables growing in threes, the idle hand guide, the water, the boiling pot,
// and the handler's batches, draw order, celebration and egg.
#include <gtest/gtest.h>

#include "run/autoplay.h"
#include "scenes/catalogue.h"
#include "minigames/handlers/win_cooking.h"
#include "minigames/pieces/cooking_system.h"
#include "staged_world.h"

using namespace Kinnoli;

namespace {

// Grows, drags and counts vegetables on a simulated clock and checks the outcome in live objects
// and recorded events. Most tests enter scene 124 through Start, while the autoplayer test boots
// the whole catalogue from scene 0. Scoring has two routes: Drop drags a vegetable to the pot as a
// player would, and Points calls the handler alone without moving anything. A test that drags must
// first run the world until that vegetable has grown, since an ungrown one has its collider off.
class CookingTest : public Testing::StagedGameTest {
 protected:
  void Start() { StagedGameTest::Start(124, [] { Scenes::BuildCooking(124); }); }
  static WinCooking* Handler() { return Named("WinCooking").Get<WinCooking>(); }
  // Takes the vegetable's number counted from 1, so Vege(1) reads element 0 and Vege(15) element
  // 14.
  static CookingSystem* Vege(int n) { return Handler()->Vege[static_cast<size_t>(n - 1)]->Get<CookingSystem>(); }
  static Vec3 PotAt() { return Named("Pot").transform.position(); }
  /// Drops vegetable `n` `offset` from the pot; the smoothed follow needs a few frames to catch up.
  void Drop(int n, Vec3 offset = {}) {
    CookingSystem* v = Vege(n);
    w.Drag(v->transform().position(), PotAt() + offset, 12);
  }
  void Points(int n) {
    for (int i = 0; i < n; ++i) Handler()->AddPoints();
  }
};

TEST_F(CookingTest, TheFirstBatchGrowsInThreesWithTheSuctionSound) {
  Start();
  w.Run(2);
  auto suction = w.Times("sound", "object", "Suction");
  ASSERT_EQ(suction.size(), 3u);
  const double expected[3] = {1.0, 1.3, 1.6};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(suction[static_cast<size_t>(i)], expected[i], 0.05) << i;
    EXPECT_FLOAT_EQ(Vege(i + 1)->transform().localScale.x, 1);
    EXPECT_TRUE(Vege(i + 1)->Get<BoxCollider>()->enabled);
  }
  // Number 4 opens the second batch, so with no point scored it must still have zero scale and
  // take no touches.
  EXPECT_FLOAT_EQ(Vege(4)->transform().localScale.x, 0);
  EXPECT_FALSE(Vege(4)->Get<BoxCollider>()->enabled);
}

TEST_F(CookingTest, TheHandShowsTheWayAfterFiveIdleSecondsUntilTheFirstVegetableIsIn) {
  Start();
  SceneObject& hand = Named("Hand");
  w.Run(3);
  w.Press({0, 4.5f, 0});  // a press anywhere starts the idle count again
  w.Frames(1);
  w.Release({0, 4.5f, 0});
  // This ends about 7.5 s into the scene. Had the press at 3 s not restarted the count, the hand
  // would have appeared near 5 s.
  w.Run(4.5);
  EXPECT_EQ(Tweens("Hand", "localScale").size(), 0u);
  w.Run(1.2);
  auto grow = Tweens("Hand", "localScale");
  ASSERT_EQ(grow.size(), 2u);  // shrink, then grow beside the carrot
  EXPECT_NEAR(grow[0], 3 + 5, 0.1);
  const Vec3 carrot = Vege(1)->transform().localPosition;
  EXPECT_NEAR(hand.transform.localPosition.x, carrot.x + 1, 1e-4);
  EXPECT_NEAR(hand.transform.localPosition.y, carrot.y - 1, 1e-4);
  w.Run(2.1);
  EXPECT_NEAR(hand.transform.localPosition.x, PotAt().x + 1, 1e-3);
  EXPECT_NEAR(hand.transform.localPosition.y, PotAt().y - 2, 1e-3);
  // It comes again while nothing happens.
  w.Run(5.5);
  // One showing writes two scale tweens, a shrink and a grow, so the second showing brings the
  // total to four.
  EXPECT_EQ(Tweens("Hand", "localScale").size(), 4u);

  // Counts showings rather than tweens: only a grow has the target [1,1,1], so the shrink before
  // it is left out.
  auto grownSince = [&](double since) {
    int n = 0;
    for (auto& e : Trace::Events())
      if (e.kind == "tween" && e.Text("object") == "Hand" && e.t > since && e.Text("to") == "[1,1,1]") ++n;
    return n;
  };
  EXPECT_EQ(grownSince(0), 2);

  Drop(1);
  w.Run(0.2);
  EXPECT_FLOAT_EQ(hand.transform.localScale.x, 0);
  const double in = w.engine.time();
  // Twelve seconds cover two full idle waits of 5 s, so a guide that was still active would have
  // come back by now.
  w.Run(12);
  EXPECT_EQ(grownSince(in), 0);
}

TEST_F(CookingTest, AVegetableInTheWaterRisesItAndSinks) {
  Start();
  w.Run(2);
  Drop(1);
  CookingSystem* carrot = Vege(1);
  EXPECT_TRUE(carrot->finish);
  const double dropped = w.engine.time();
  w.Run(0.6);
  EXPECT_EQ(carrot->spriteRenderer->sortingOrder, 5);  // WinCooking::WinOrder at the first point
  w.Run(3);
  auto water = Tweens("Water", "localPosition.y");
  ASSERT_EQ(water.size(), 1u);
  EXPECT_NEAR(water[0] - dropped, 1, 0.05);
  EXPECT_NEAR(Named("Water").transform.localPosition.y, 6.7f, 1e-4);
  EXPECT_NEAR(carrot->transform().localPosition.y, PotAt().y - 15, 1e-3);
}

TEST_F(CookingTest, OnlyAVegetableDroppedAfterTheTwelfthPointMakesThePotBoil) {
  Start();
  // Eleven points come from the handler alone, leaving vegetables 10 and 11 free to be dragged.
  // Dropping 10 makes the twelfth point and must not boil the pot; dropping 11 comes after it and
  // must.
  Points(11);
  w.Run(4);  // batch 4 has grown
  Drop(10);
  w.Run(0.2);
  EXPECT_EQ(Handler()->points(), 12);
  EXPECT_FALSE(w.Logged("run boiled"));
  Drop(11);
  w.Run(0.2);
  EXPECT_EQ(w.CountLogs("run boiled"), 1);
  EXPECT_EQ(w.Times("particles", "object", "SteamSmoke").size(), 1u);
  EXPECT_EQ(w.Times("trigger", "trigger", "Boiled").size(), 1u);
}

TEST_F(CookingTest, AMissedVegetableGetsItsBubbleBackAndWaitsAtOrderEight) {
  Start();
  w.Run(2);
  CookingSystem* carrot = Vege(1);
  const Vec3 home = carrot->resetPosition;
  w.Drag(carrot->transform().position(), {-2, 3, 0}, 12);
  const double released = w.engine.time();
  EXPECT_FALSE(carrot->finish);
  EXPECT_EQ(carrot->spriteRenderer->color, Piece::kWrongTint);
  EXPECT_FLOAT_EQ(carrot->Bubble->transform.localScale.x, 0);
  w.Run(0.75 - (w.engine.time() - released));
  EXPECT_NEAR(carrot->Bubble->transform.localScale.x, 1, 1e-4);
  EXPECT_EQ(carrot->spriteRenderer->sortingOrder, 30);
  // Recovery has two stages: at 0.75 s the bubble is back while the order is still 30, and by 1.1
  // s the order is 8 and the tint is gone.
  w.Run(0.35);
  EXPECT_EQ(carrot->spriteRenderer->sortingOrder, 8);
  EXPECT_EQ(carrot->spriteRenderer->color, Color::White());
  EXPECT_LT(Apart(carrot->transform().localPosition, home), 1e-3f);
}

TEST_F(CookingTest, BatchesSinkAndGrowByTheTableAndTheFifteenthEndsWithTheEgg) {
  Start();
  struct Count {
    int points;
    int winOrder;
  };
  for (Count c : {Count{1, 5}, Count{12, 5}, Count{13, 21}, Count{15, 21}}) {
    // Adds just the difference to the wanted total: 1, then 11, then 1, then 2. This shows
    // WinOrder holding 5 up to the twelfth point and 21 from the thirteenth.
    Points(c.points - Handler()->points());
    EXPECT_EQ(WinCooking::WinOrder, c.winOrder) << c.points;
  }
  const double last = w.engine.time();
  EXPECT_TRUE(StarEarned(5));
  w.Run(6);
  // Batches 1 to 3 sank; the fourth stays in the pot when the fifth comes, and nothing sinks at the end.
  for (int n : {1, 4, 7}) EXPECT_EQ(Tweens(Handler()->Vege[static_cast<size_t>(n - 1)]->name, "localPosition.y").size(), 1u) << n;
  for (int n : {10, 13}) EXPECT_EQ(Tweens(Handler()->Vege[static_cast<size_t>(n - 1)]->name, "localPosition.y").size(), 0u) << n;
  EXPECT_FLOAT_EQ(Vege(15)->transform().localScale.x, 1);
  auto win = w.Times("log", "text", "WIN");
  ASSERT_EQ(win.size(), 1u);
  EXPECT_NEAR(win[0] - last, 3, 0.05);
  EXPECT_TRUE(EggShown());
  // A point past the end must write its log line and leave WinOrder at 21.
  Points(1);
  EXPECT_EQ(WinCooking::WinOrder, 21);
  EXPECT_TRUE(w.Logged("Poin = 16"));
}

TEST_F(CookingTest, TheAutoplayerWaitsForTheHandBeforeItsFirstVegetable) {
  Scenes::RegisterAll(w.engine);
  w.engine.Boot(0);
  Headless::Autoplayer player(w.engine, "PlayCooking");
  // The hook keeps a reference to the local player and steps it at the start of a frame, so the
  // player has to outlive the run below.
  w.engine.AddFrameStartHook([&player] { player.Step(); });
  w.Run(30);
  const auto watch = w.Times("log", "text", "autoplay: watch Hand");
  ASSERT_EQ(watch.size(), 1u);
  // -1 means not found yet, and the loop keeps only the first match of each kind.
  double firstDrag = -1, handShown = -1;
  for (auto& e : Trace::Events()) {
    // rfind with position 0 tests for a prefix, since the rest of the line varies with what is
    // dragged.
    if (firstDrag < 0 && e.kind == "log" && e.Text("text").rfind("autoplay: drag", 0) == 0) firstDrag = e.t;
    if (handShown < 0 && e.kind == "tween" && e.Text("object") == "Hand" && e.Text("to") == "[1,1,1]") handShown = e.t;
  }
  // Without this check a missing hand would leave -1, and any drag at all would pass the
  // comparison after it.
  ASSERT_GT(handShown, 0);
  EXPECT_GT(firstDrag, handShown);
  EXPECT_GT(handShown - watch[0], 4);  // it looks from 1 s into the scene; the hand comes after 5 idle s
}

}  // namespace
