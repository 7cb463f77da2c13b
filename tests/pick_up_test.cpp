// SPDX-License-Identifier: GPL-3.0-or-later
// The pick-up game: trucks layered apart, parcels loaded and driven off, fresh trucks in their order,
// the guide of the first parcels only, the celebration and the egg.
#include <gtest/gtest.h>

#include "minigames/handlers/win_pick_up.h"
#include "minigames/pieces/pick_up_system.h"
#include "staged_world.h"

using namespace Kinnoli;

namespace {

class PickUpTest : public Testing::StagedGameTest {
 protected:
  void Start() { StagedGameTest::Start(127, [] { Scenes::BuildPickUp(127); }); }
  static WinPickUp* Handler() { return Named("WinPickUp").Get<WinPickUp>(); }
  static PickUpSystem* Paket(int n) { return Handler()->Paket[static_cast<size_t>(n - 1)]->Get<PickUpSystem>(); }
  static SceneObject& Truck(int n) { return *Handler()->PickUp[static_cast<size_t>(n - 1)].Get(); }
  void Load(int n, Vec3 offset = {}) {
    w.DragOntoTarget(*Paket(n), offset);
  }
};

TEST_F(PickUpTest, TheThreeTrucksDrawInBandsOfTheirOwn) {
  Start();
  for (int t = 1; t <= 3; ++t) {
    const int n = 10 * (t - 1);
    SceneObject& truck = Truck(t);
    EXPECT_EQ(truck.GetChild(0)->Get<Sprite>()->sortingOrder, n + 3) << t;
    EXPECT_EQ(truck.GetChild(9)->Get<Sprite>()->sortingOrder, n + 10) << t;
    EXPECT_EQ(truck.GetChild(10)->GetChild(0)->Get<Sprite>()->sortingOrder, n + 8) << t;
    EXPECT_EQ(truck.GetChild(10)->GetChild(7)->Get<Sprite>()->sortingOrder, n + 4) << t;
  }
}

TEST_F(PickUpTest, ALoadedTruckDrivesOffAndTheFreshOnesComeBackOneByOne) {
  Start();
  w.Run(2);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_TRUE(Paket(n)->owner().activeInTree()) << n;
    Load(n);
  }
  EXPECT_EQ(Handler()->points(), 3);
  const double third = w.engine.time();
  // The third truck leaves 1.5 s after its parcel and is at local x 20 another 1.5 s on.
  w.Run(3.1);
  EXPECT_NEAR(Truck(3).parent()->transform.localPosition.x, 20, 1e-4);
  EXPECT_FALSE(Paket(3)->owner().active());  // the delivered parcels are gone at 2.5 s
  w.Run(4);
  // Renewals at 3.5, 3.9 and 4.3 s: each parent back at 4.89 at scale 0, then growing in over 1 s.
  const double renewed[3] = {3.5, 3.9, 4.3};
  for (int t = 1; t <= 3; ++t) {
    const std::string parent = Truck(t).parent()->name;
    auto scales = Tweens(parent, "localScale");
    ASSERT_EQ(scales.size(), 2u) << t;
    EXPECT_NEAR(scales[0] - third, renewed[t - 1], 0.06) << t;
    EXPECT_NEAR(scales[1] - scales[0], 0.1, 0.03) << t;
    EXPECT_FLOAT_EQ(Truck(t).parent()->transform.localPosition.x, WinPickUp::kRenewX);
    EXPECT_FLOAT_EQ(Truck(t).parent()->transform.localScale.x, 1);
  }
  // Then the next three parcels, from 5.4 s.
  auto suction = w.Times("sound", "object", "Suction");
  ASSERT_EQ(suction.size(), 6u);
  EXPECT_NEAR(suction[3] - third, 5.4, 0.08);
  EXPECT_NEAR(suction[5] - suction[3], 0.6, 0.05);
  EXPECT_TRUE(Paket(4)->owner().activeInTree());
  EXPECT_TRUE(StarEarned(1));
}

TEST_F(PickUpTest, ALoadedParcelDrawsInItsTrucksBandAndAMissReturnsIt) {
  Start();
  w.Run(2);
  Load(2);
  w.Run(0.6);
  EXPECT_EQ(WinPickUp::WinOrder, 2);
  EXPECT_EQ(Piece::SpriteOf(Paket(2)->owner())->sortingOrder, Paket(2)->AddOrderOfPaket + 2);
  EXPECT_EQ(Paket(2)->AddOrderOfPaket + 2, 15);  // between truck 2's bed (14) and its side (16)

  PickUpSystem* missed = Paket(1);
  Load(1, {0, 2.1f, 0});
  EXPECT_FALSE(missed->finish);
  EXPECT_EQ(Piece::SpriteOf(missed->owner())->color, Piece::kWrongTint);
  w.Run(1.1);
  EXPECT_EQ(Piece::SpriteOf(missed->owner())->sortingOrder, 8);
  EXPECT_NEAR(missed->Bubble->transform.localScale.x, 1, 1e-4);
  EXPECT_LT(Apart(missed->transform().localPosition, missed->resetPosition), 1e-3f);
}

TEST_F(PickUpTest, OnlyParcelsThatStartedBeforeAnyPointGuide) {
  Start();
  w.Run(2);
  // Parcel 1 carries the hand; loaded, it still guides after five idle seconds.
  Load(1);
  const size_t before = Tweens("Hand", "localScale").size();
  w.Run(5.5);
  EXPECT_EQ(Tweens("Hand", "localScale").size(), before + 2);

  for (int n = 2; n <= 3; ++n) Load(n);
  w.Run(7);
  PickUpSystem* later = Paket(4);
  EXPECT_EQ(later->point, 3);
  later->Hand = &Named("Hand");  // would it guide, this hand would move
  const size_t quiet = Tweens("Hand", "localScale").size();
  w.Run(6);
  EXPECT_EQ(Tweens("Hand", "localScale").size(), quiet);
}

TEST_F(PickUpTest, TheNinthParcelBringsTheCelebrationAndTheEgg) {
  Start();
  for (int i = 0; i < 9; ++i) Handler()->AddPoints();
  const double last = w.engine.time();
  EXPECT_TRUE(StarEarned(3));
  w.Run(5.2);
  auto win = w.Times("log", "text", "WIN");
  ASSERT_EQ(win.size(), 1u);
  EXPECT_NEAR(win[0] - last, 3, 0.05);
  EXPECT_TRUE(EggShown());
}

}  // namespace
