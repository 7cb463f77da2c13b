// SPDX-License-Identifier: GPL-3.0-or-later
// The games staged inside one scene (mom and baby, tractor, fruit basket, toys pick): who comes in when,
// correct and wrong drops, the WinOrder layering, the last point with its celebration and egg, and the
// autoplayer playing each from the menu to the sticker.
#include <gtest/gtest.h>

#include "run/autoplay.h"
#include "minigames/handlers/win_baby.h"
#include "minigames/handlers/win_fruit.h"
#include "minigames/handlers/win_toy.h"
#include "minigames/handlers/win_tractor.h"
#include "minigames/pieces/baby_system.h"
#include "minigames/pieces/fruit_system.h"
#include "minigames/pieces/toy_system.h"
#include "minigames/pieces/tractor_system.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "scenes/catalogue.h"
#include "test_world.h"
#include "voice/localized_audio_changer.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// Two-sided tolerance in seconds for the timing checks: an event due at 4 passes anywhere from
// 3.96 to 4.04.
constexpr double kSlack = 0.04;  // a couple of frames

// Fixture for the tests that enter a staged scene directly. A test calls Start first, because
// Fired subtracts t0, and t0 stays 0 until Start has run a frame. A test that must alter an object
// before the first frame registers and boots the scene itself.
class StagedTest : public ::testing::Test {
 protected:
  /// Boots scene `index` of the real catalogue with the two persistent voices the start-up leaves.
  void Start(int index) {
    // The catalogue has to be registered before Boot, which picks its scene from it by index.
    Scenes::RegisterAll(w.engine);
    w.engine.Boot(index);
    for (const char* name : {"Great(Clone)", "AnimalName(Clone)"}) {
      SceneObject& voice = w.engine.CreateObject(name);
      voice.Add<AudioSource>();
      voice.Add<LocalizedAudioChanger>()->clips = {"praise_0", "praise_1", "praise_2", "praise_3"};
      KeepAcrossScenes(&voice);
    }
    // One frame runs before the clock is read, so a time of 0 in these tests means the end of the
    // scene's first frame.
    w.Frames(1);
    t0 = w.engine.time();
  }
  /// Seconds after the scene's first frame at which `object` got `trigger`.
  std::vector<double> Fired(const std::string& object, const std::string& trigger) const {
    // Times come back in trace order, and the list is empty if the trigger was not sent. Callers
    // therefore check the size before using [0], or use at(0), which throws and fails the test
    // instead of reading past the end.
    std::vector<double> out;
    for (auto& e : Trace::Events())
      if (e.kind == "trigger" && e.Text("object") == object && e.Text("trigger") == trigger) out.push_back(e.t - t0);
    return out;
  }
  // Counts the trigger over all objects and the whole trace so far, so a test that adds points
  // twice sees the running total.
  int CountTrigger(const std::string& trigger) const {
    int n = 0;
    for (auto& e : Trace::Events()) n += e.kind == "trigger" && e.Text("trigger") == trigger;
    return n;
  }
  // The star must still exist, because the lookup result is used without a null check.
  static Color StarColour(int n) { return SceneObject::FindByName("Star" + std::to_string(n))->Get<Image>()->color; }
  // A missing egg object counts as not shown, so this can also be asked before the egg exists.
  static bool EggShown() {
    SceneObject* egg = SceneObject::FindByName("PecahTelur");
    return egg && egg->activeInTree();
  }
  /// Drags `piece` from where it is to world point `to`.
  void DropAt(Component& piece, Vec3 to) { w.Drag(piece.transform().position(), to, 10); }

  World w;
  double t0 = 0;
};

// ---------------------------------------------------------------- mom and baby

TEST_F(StagedTest, MomAndBabyBringsThreeBabiesThenTheFirstMother) {
  Start(78);
  WinBaby* win = SceneObject::FindByName("WinBaby")->Get<WinBaby>();
  // Runs past the first mother's entry at 3 s, but no match is made, so nothing of the next pair
  // may appear.
  w.Run(3.5);
  for (int k = 1; k <= 3; ++k) {
    const std::string baby = win->Baby[static_cast<size_t>(k - 1)]->name;
    ASSERT_EQ(Fired(baby, "BabyJumpIn").size(), 1u) << baby;
    // Entry times of the first three babies in seconds; k counts from 1, so baby 3 is checked
    // against kIn[2], which is 1.75.
    constexpr double kIn[] = {0, 0.75, 1.75};
    EXPECT_NEAR(Fired(baby, "BabyJumpIn")[0], kIn[k - 1], kSlack);
    EXPECT_TRUE(win->Baby[static_cast<size_t>(k - 1)]->Get<BoxCollider>()->enabled);
  }
  // The fourth baby cannot be picked up yet: it only comes in after a match.
  EXPECT_FALSE(win->Baby[3]->Get<BoxCollider>()->enabled);
  ASSERT_EQ(Fired(win->Mom[0]->name, "JumpIn").size(), 1u);
  EXPECT_NEAR(Fired(win->Mom[0]->name, "JumpIn")[0], 3, kSlack);
  EXPECT_TRUE(Fired(win->Mom[1]->name, "JumpIn").empty());
}

TEST_F(StagedTest, MomAndBabyCorrectMatchSettlesBesideHerAndStagesTheNextPair) {
  Start(78);
  WinBaby* win = SceneObject::FindByName("WinBaby")->Get<WinBaby>();
  // The first mother jumps in at 3 s, so 4.5 s gives her time to arrive before her position is
  // used as the drop target.
  w.Run(4.5);
  auto* baby = win->Baby[0]->Get<BabySystem>();
  // 2.0 off on both axes still counts; the baby ends at its resting place, not on the mother.
  DropAt(*baby, win->Mom[0]->transform.position() + Vec3{2.0f, -2.0f, 0});
  // Taken relative to t0, because Fired reports times on that scale. Times from w.Times are engine
  // times, so the sound check below subtracts t0 as well.
  const double at = w.engine.time() - t0;
  EXPECT_TRUE(baby->finish);
  EXPECT_EQ(StarColour(1), Staged::kStarYellow);
  // The next star must keep its unearned grey: one match lights exactly one star.
  EXPECT_EQ(StarColour(2), (Color{0.55f, 0.55f, 0.6f, 0.9f}));
  EXPECT_EQ(Fired(win->Mom[0]->name, "Jump").size(), 1u);
  w.Run(0.6);
  // An exact comparison, so the move to the resting place must have finished within 0.6 s and
  // ended precisely on it.
  EXPECT_EQ(baby->transform().position(), baby->CorrectBaby->transform.position());
  w.Run(4);
  // The hand-over after a match runs in order: the matched pair leaves at 2.5 s, the next baby
  // enters at 3.5 and the next mother at 4. The two runs above total 4.6 s, enough to see all of
  // it.
  EXPECT_NEAR(Fired(win->Mom[0]->name, "JumpOut").at(0) - at, 2.5, kSlack);
  EXPECT_NEAR(Fired(win->Baby[0]->name, "JumpOut").at(0) - at, 2.5, kSlack);
  EXPECT_NEAR(Fired(win->Baby[3]->name, "BabyJumpIn").at(0) - at, 3.5, kSlack);
  EXPECT_NEAR(Fired(win->Mom[1]->name, "JumpIn").at(0) - at, 4, kSlack);
  // Name at once, the baby's own sound 1.5 s later.
  auto sounds = w.Times("sound", "object", "Great(Clone)");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_NEAR(sounds[0] - t0 - at, 1.5, kSlack);
}

TEST_F(StagedTest, MomAndBabyMissHopsBackToNormalFirstThenReturnsSmoothly) {
  Start(78);
  WinBaby* win = SceneObject::FindByName("WinBaby")->Get<WinBaby>();
  w.Run(4.5);
  auto* baby = win->Baby[1]->Get<BabySystem>();  // not this mother's baby
  // The home position is a local one, so the checks below compare it with localPosition and not
  // with the world position.
  const Vec3 home = baby->resetPosition;
  DropAt(*baby, win->Mom[0]->transform.position());
  const double at = w.engine.time() - t0;
  EXPECT_FALSE(baby->finish);
  // Tint and raised draw order are read right at the drop, before the 0.5 s step that clears the
  // tint.
  EXPECT_EQ(Piece::SpriteOf(baby->owner())->color, Piece::kWrongTint);
  EXPECT_EQ(Piece::SpriteOf(baby->owner())->sortingOrder, 7);
  EXPECT_EQ(w.Times("sound", "object", "Oo").size(), 1u);
  w.Run(0.55);
  EXPECT_NEAR(Fired(baby->owner().name, "JumpDown").at(0) - at, 0.5, kSlack);
  EXPECT_EQ(Piece::SpriteOf(baby->owner())->color, Color::White());
  EXPECT_NE(baby->transform().localPosition, home);  // still where it was let go
  w.Run(1.1);
  // By now 1.65 s have passed since the drop, and the baby must be back exactly at its home
  // position.
  EXPECT_EQ(baby->transform().localPosition, home);
  EXPECT_EQ(win->points(), 0);
}

TEST_F(StagedTest, MomAndBabyNinthMatchCelebratesAtFourAndShowsTheEggAtFive) {
  Start(79);
  WinBaby* win = SceneObject::FindByName("WinBaby")->Get<WinBaby>();
  // Eight points land in one frame, each starting its own steps. The 6 s that follow let those run
  // out, so whatever is seen later belongs to the ninth.
  for (int k = 0; k < 8; ++k) win->AddPoints();
  w.Run(6);
  EXPECT_FALSE(w.Logged("WIN"));
  win->AddPoints();
  // Plain engine time here, without subtracting t0, because it is compared with w.Times.
  const double at = w.engine.time();
  EXPECT_EQ(StarColour(9), Staged::kStarYellow);
  // The checks bracket the step: nothing at 3.9 s, the celebration by 4.1 s, and the egg only
  // after the further second, at 5.1 s.
  w.Run(3.9);
  EXPECT_FALSE(w.Logged("WIN"));
  w.Run(0.2);
  EXPECT_TRUE(w.Logged("WIN"));
  EXPECT_NEAR(w.Times("particles", "object", "Win").at(0) - at, 4, kSlack);
  EXPECT_FALSE(EggShown());
  w.Run(1);
  EXPECT_TRUE(EggShown());
  win->AddPoints();  // a stray tenth point is only logged
  w.Run(6);
  EXPECT_EQ(w.CountLogs("WIN"), 1);
  EXPECT_TRUE(w.Logged("Poin = 10"));
}

TEST_F(StagedTest, MomAndBabyTwoMatchesInOneFrameRunTheirOwnTimelines) {
  Start(78);
  WinBaby* win = SceneObject::FindByName("WinBaby")->Get<WinBaby>();
  w.Run(4);
  // Two points in the same frame must not cancel or overwrite each other's pending steps; each
  // keeps the delays of a single match.
  win->AddPoints();
  win->AddPoints();
  const double at = w.engine.time() - t0;
  w.Run(4.1);
  for (int k : {0, 1}) EXPECT_NEAR(Fired(win->Mom[static_cast<size_t>(k)]->name, "JumpOut").at(0) - at, 2.5, kSlack);
  for (int k : {3, 4})
    EXPECT_NEAR(Fired(win->Baby[static_cast<size_t>(k)]->name, "BabyJumpIn").at(0) - at, 3.5, kSlack);
  // Mother 1 is sent out at 2.5 s by the second point and brought in at 4 s by the first, so the
  // two timelines overlap on her. The size check proves that each entry happens once.
  for (int k : {1, 2}) {
    auto in = Fired(win->Mom[static_cast<size_t>(k)]->name, "JumpIn");
    ASSERT_EQ(in.size(), 1u);
    EXPECT_NEAR(in[0] - at, 4, kSlack);
  }
}

TEST_F(StagedTest, MomAndBabyBackToMainMenuGoesThroughTheStartUpScreen) {
  Start(80);
  SceneObject::FindByName("WinBaby")->Get<WinBaby>()->BackToMainMenu();
  // The scene change is complete only after a frame has run, so the active scene is read after
  // one.
  w.Frames(1);
  EXPECT_EQ(SceneLoader::Active().buildIndex, 0);
}

// ---------------------------------------------------------------- tractor

TEST_F(StagedTest, TractorDrivesInHonksAtTwoAndTheFirstRowRipensAtFour) {
  Start(94);
  WinTractor* win = SceneObject::FindByName("WinTractor")->Get<WinTractor>();
  w.Run(5);
  // The honk is traced under the handler's own object, so the handler's name is what is searched
  // for.
  auto honk = w.Times("sound", "object", "WinTractor");
  ASSERT_EQ(honk.size(), 1u);
  EXPECT_NEAR(honk[0] - t0, 2, kSlack);
  EXPECT_EQ(CountTrigger("HarvestGrowing"), 3);
  for (int i = 0; i < WinTractor::kVegetables; ++i) {
    SceneObject& v = *win->Vege[static_cast<size_t>(i)];
    // Only the ripe row can be picked up: vegetables 0 to 2 have their colliders on, and 3 onwards
    // stay off.
    EXPECT_EQ(v.Get<BoxCollider>()->enabled, i < 3) << v.name;
    if (i < 3) {
      EXPECT_NEAR(Fired(v.name, "HarvestGrowing").at(0), 4, kSlack);
      EXPECT_EQ(Piece::SpriteOf(v)->sortingOrder, 5);
    }
  }
}

TEST_F(StagedTest, TractorThatIsNotDrivingInBringsNoHarvest) {
  Scenes::RegisterAll(w.engine);
  w.engine.Boot(95);
  // The state is changed between Boot and the first frame, which is why this test does not use
  // Start: that would already have run a frame with the tractor driving in.
  SceneObject::FindByName("Tractor")->Get<AnimationController>()->state = "Parked";
  // 8 s goes well past the honk at 2 s and the ripening at 4 s, so their absence is not just a
  // matter of timing.
  w.Run(8);
  EXPECT_EQ(CountTrigger("HarvestGrowing"), 0);
  EXPECT_TRUE(w.Times("sound", "object", "WinTractor").empty());
}

TEST_F(StagedTest, TractorLoadedVegetablesTakeTheirBatchAsDrawOrder) {
  Start(96);
  WinTractor* win = SceneObject::FindByName("WinTractor")->Get<WinTractor>();
  // WinOrder is static and outlives a scene. Setting it to 9 shows that the first point replaces
  // the old value instead of counting on from it.
  WinTractor::WinOrder = 9;  // left over from an earlier scene until the first point
  w.Run(6);
  auto* veg = win->Vege[1]->Get<TractorSystem>();
  DropAt(*veg, veg->correctForm->transform.position());
  ASSERT_TRUE(veg->finish);
  EXPECT_EQ(WinTractor::WinOrder, 1);
  EXPECT_EQ(Piece::SpriteOf(veg->owner())->sortingOrder, 8);  // lifted order until 0.5 s
  w.Run(0.55);
  EXPECT_EQ(Piece::SpriteOf(veg->owner())->sortingOrder, 1);

  // The rule over a whole scene: 1 up to 3, then the batch number, and 15 leaves it at 5.
  std::vector<int> orders;
  // Starts at 2 because the drop above already scored point 1. The batch is (k - 1) / 3 + 1 in
  // whole numbers: point 3 gives 1, point 4 gives 2, point 15 gives 5.
  for (int k = 2; k <= 15; ++k) {
    win->AddPoints();
    orders.push_back(WinTractor::WinOrder);
  }
  EXPECT_EQ(orders, (std::vector<int>{1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5}));
}

TEST_F(StagedTest, TractorLastPointPraisesAtOnceWithoutConfettiThenLeavesAndShowsTheEgg) {
  Start(97);
  WinTractor* win = SceneObject::FindByName("WinTractor")->Get<WinTractor>();
  w.Run(5);
  for (int k = 1; k <= 14; ++k) win->AddPoints();
  w.Run(3);
  // After 14 points all five rows of three have ripened, and no vegetable has been triggered
  // twice.
  EXPECT_EQ(CountTrigger("HarvestGrowing"), 15);
  // Earlier points may have spoken praise too, so the last point is judged by the increase and not
  // by the total.
  const size_t praiseBefore = w.Times("sound", "object", "Great(Clone)").size();
  win->AddPoints();
  const double at = w.engine.time();
  EXPECT_EQ(w.Times("sound", "object", "Great(Clone)").size(), praiseBefore + 1);  // at once
  EXPECT_EQ(StarColour(5), Staged::kStarYellow);
  w.Run(3.1);
  EXPECT_NEAR(w.Times("trigger", "trigger", "MoveTractorOut").at(0) - at, 3, kSlack);
  EXPECT_FALSE(EggShown());
  // 5.1 s after the last point in all: the tractor drove out at 3 s, and the egg appears between
  // 3.1 and 5.1 s.
  w.Run(2);
  EXPECT_TRUE(EggShown());
  EXPECT_FALSE(w.Logged("WIN"));
  EXPECT_TRUE(w.Times("particles", "object", "Win").empty());
}

// ---------------------------------------------------------------- fruit basket

TEST_F(StagedTest, FruitsGrowInThreeWavesWithTheFirstBasket) {
  Start(98);
  WinFruit* win = SceneObject::FindByName("WinFruit")->Get<WinFruit>();
  w.Run(3.5);
  for (int i = 1; i <= 15; ++i) {
    const std::string fruit = win->Fruit[static_cast<size_t>(i - 1)]->name;
    // Waves go by position within each group of three, over all fifteen fruits: fruit 1 grows at 2
    // s, fruit 2 at 1.5 s, fruit 3 at 3 s, and fruit 4 at 2 s again.
    const double wave = (i % 3 == 1) ? 2 : (i % 3 == 2) ? 1.5 : 3;
    ASSERT_EQ(Fired(fruit, "FruitGrow").size(), 1u) << fruit;
    EXPECT_NEAR(Fired(fruit, "FruitGrow")[0], wave, kSlack) << fruit;
  }
  EXPECT_NEAR(Fired("Basket", "ShowingBasket").at(0), 2, kSlack);
  EXPECT_TRUE(win->BFruit[0]->Get<Image>()->enabled);
  EXPECT_FALSE(win->BFruit[1]->Get<Image>()->enabled);
}

TEST_F(StagedTest, FruitLetGoOnItsBubblePictureFliesIntoItsHole) {
  Start(99);
  WinFruit* win = SceneObject::FindByName("WinFruit")->Get<WinFruit>();
  w.Run(3.5);
  // Fruit[2] is the third fruit and grows in the last wave at 3 s, so the 3.5 s run is needed
  // before it can be dragged.
  auto* fruit = win->Fruit[2]->Get<FruitSystem>();
  DropAt(*fruit, fruit->FruitBubble->transform.position());
  ASSERT_TRUE(fruit->finish);
  w.Run(1.1);
  // Only x and y are compared, so a difference in depth between fruit and hole does not matter.
  EXPECT_EQ(fruit->transform().position().xy(), fruit->correctForm->transform.position().xy());
  EXPECT_EQ(Piece::SpriteOf(fruit->owner())->sortingOrder, 3);

  // A fruit of the second basket let go on the first basket's pictures is wrong: its own are hidden.
  auto* later = win->Fruit[6]->Get<FruitSystem>();
  DropAt(*later, win->Fruit[1]->Get<FruitSystem>()->FruitBubble->transform.position());
  EXPECT_FALSE(later->finish);
  EXPECT_EQ(Piece::SpriteOf(later->owner())->color, Piece::kWrongTint);
}

TEST_F(StagedTest, FruitBasketsChangeEveryFiveAndEveryHoleEndsWhereItStarted) {
  Start(100);
  WinFruit* win = SceneObject::FindByName("WinFruit")->Get<WinFruit>();
  // The first basket's holes rose when the scene started; all fifteen wait 5 below when it is over.
  std::vector<float> start;
  for (auto& h : win->Hole) start.push_back(h->transform.localPosition.y);
  // Start has already let the first five holes rise, so the rise is taken off to get their lowered
  // height. The other ten are recorded as they stand.
  for (size_t i = 0; i < WinFruit::kPerBasket; ++i) start[i] -= WinFruit::kHoleRise;
  const float bubbleStart = win->FruitInBubble[1]->transform.localPosition.y;
  w.Run(3.5);
  std::vector<int> orders;
  for (int k = 1; k <= 5; ++k) {
    win->AddPoints();
    orders.push_back(WinFruit::WinOrder);
  }
  const double at = w.engine.time() - t0;
  EXPECT_EQ(StarColour(1), Staged::kStarYellow);
  w.Run(3.1);
  EXPECT_NEAR(Fired("Basket", "GoneBasket").at(0) - at, 2, kSlack);
  // Entry 0 is the basket's opening appearance at 2 s, so the change to the second basket is entry
  // 1.
  EXPECT_NEAR(Fired("Basket", "ShowingBasket").at(1) - at, 3, kSlack);
  EXPECT_EQ(Fired(win->Fruit[0]->name, "GoneFruit").size(), 1u);
  EXPECT_FLOAT_EQ(win->FruitInBubble[1]->transform.localPosition.y, bubbleStart + WinFruit::kHoleRise);
  EXPECT_TRUE(win->BFruit[1]->Get<Image>()->enabled);
  EXPECT_FALSE(win->BFruit[0]->Get<Image>()->enabled);
  for (int k = 6; k <= 15; ++k) {
    win->AddPoints();
    orders.push_back(WinFruit::WinOrder);
    // The second change-over takes 3 s and must finish before point 11, so that the third basket's
    // points fall on the third basket.
    if (k == 10) w.Run(3.1);
  }
  // The draw order is 3 + (k - 1) % 5: it climbs from 3 to 7 within a basket and starts again at
  // points 6 and 11.
  EXPECT_EQ(orders, (std::vector<int>{3, 4, 5, 6, 7, 3, 4, 5, 6, 7, 3, 4, 5, 6, 7}));
  const double last = w.engine.time();
  w.Run(3.1);
  EXPECT_NEAR(w.Times("particles", "object", "Win").at(0) - last, 1, kSlack);
  // GoneBasket is sent once for each finished basket, so the last entry is the one that belongs to
  // point 15.
  EXPECT_NEAR(w.Times("trigger", "trigger", "GoneBasket").back() - last, 2, kSlack);
  EXPECT_TRUE(EggShown());
  EXPECT_TRUE(win->ThumbUp->Get<Image>()->enabled);
  for (size_t i = 0; i < start.size(); ++i) EXPECT_FLOAT_EQ(win->Hole[i]->transform.localPosition.y, start[i]);
}

// ---------------------------------------------------------------- toys pick

TEST_F(StagedTest, ToysEachChildComesInWithTheSilhouetteOfItsToy) {
  Start(102);
  WinToy* win = SceneObject::FindByName("WinToy")->Get<WinToy>();
  // Read before the child comes in, as the height the hole rises from and must return to once the
  // toy is given.
  const float holeY = win->Hole[0]->transform.localPosition.y;
  w.Run(4.2);
  EXPECT_NEAR(Fired("Kid1", "KidsMoveIn").at(0), 2, kSlack);
  EXPECT_NEAR(Fired("BubbleSpeech", "BubblePopIn").at(0), 4, kSlack);
  SceneObject* silhouette = SceneObject::FindByName("image(Clone)");
  ASSERT_NE(silhouette, nullptr);
  EXPECT_EQ(silhouette->parent(), win->BubbleSpeech.Get());
  EXPECT_EQ(silhouette->Get<Sprite>()->color, Color::Black());
  EXPECT_FLOAT_EQ(win->Hole[0]->transform.localPosition.y, holeY + WinToy::kHoleRise);

  // A toy that is not wanted now misses, and stays drawn on top for 2 s.
  auto* other = win->Toy[3]->Get<ToySystem>();
  DropAt(*other, win->Hole[0]->transform.position());
  EXPECT_FALSE(other->finish);
  w.Run(1.5);
  EXPECT_EQ(Piece::SpriteOf(other->owner())->sortingOrder, 16);
  // 2.1 s after the miss, just past the 2 s hold, the draw order must have dropped from 16 to 7.
  w.Run(0.6);
  EXPECT_EQ(Piece::SpriteOf(other->owner())->sortingOrder, 7);

  auto* toy = win->Toy[0]->Get<ToySystem>();
  // Off by 4 on both axes is about 5.66 in a straight line, and it must still count; a circular
  // reach of 4.0 would fail here.
  DropAt(*toy, win->Hole[0]->transform.position() + Vec3{4.0f, 4.0f, 0});  // the widest reach: 4.0
  const double at = w.engine.time() - t0;
  EXPECT_EQ(StarColour(1), Staged::kStarYellow);
  EXPECT_EQ(Fired("Kid1", "KidsJump").size(), 1u);
  EXPECT_EQ(Fired("BubbleSpeech", "BubblePopOut").size(), 1u);
  w.Run(4.1);
  EXPECT_TRUE(toy->finish);
  EXPECT_NEAR(Fired("Kid1", "KidsMoveOut").at(0) - at, 3, kSlack);
  EXPECT_NEAR(Fired(toy->owner().name, "ToysMoveOut").at(0) - at, 3, kSlack);
  EXPECT_NEAR(Fired("Kid2", "KidsMoveIn").at(0) - at, 4, kSlack);
  EXPECT_FLOAT_EQ(win->Hole[0]->transform.localPosition.y, holeY);
  int copies = 0;
  w.engine.Visit([&](SceneObject& o) { copies += o.name == "image(Clone)"; }, true);
  EXPECT_EQ(copies, 1);  // the first child's went with it; the second child's is new
}

TEST_F(StagedTest, ToysSixthToyCelebratesAtOneShowsTheEggAtTwoAndTheChildLeavesAtThree) {
  Start(104);
  WinToy* win = SceneObject::FindByName("WinToy")->Get<WinToy>();
  w.Run(2.5);
  for (int k = 1; k <= 5; ++k) {
    win->AddPoints();
    // The next child enters 4 s after a point, so 4.5 s has it in place before its toy is given.
    w.Run(4.5);
  }
  win->AddPoints();
  const double at = w.engine.time() - t0;
  w.Run(3.1);
  EXPECT_NEAR(w.Times("particles", "object", "Win").at(0) - t0 - at, 1, kSlack);
  EXPECT_TRUE(EggShown());
  EXPECT_NEAR(Fired("Kid6", "KidsMoveOut").at(0) - at, 3, kSlack);
  // Each point logs before its steps.
  auto& events = Trace::Events();
  // Both searches start at the front of the trace, so comparing the iterators compares the order
  // of the first matches. Should the log line be absent, its iterator is the end and the check
  // fails.
  auto poin = std::find_if(events.begin(), events.end(), [](auto& e) { return e.Text("text") == "Poin = 6"; });
  auto jump = std::find_if(events.begin(), events.end(), [](auto& e) {
    return e.kind == "trigger" && e.Text("object") == "Kid6" && e.Text("trigger") == "KidsJump";
  });
  EXPECT_LT(poin, jump);
}

// Each toy given before its child's bubble has opened (the bubble opens 2 s after the child comes in):
// the bubble stays shut, so it never stands empty beside the egg.
TEST_F(StagedTest, ToysABubbleStaysShutOnceItsToyIsGiven) {
  Start(106);
  WinToy* win = SceneObject::FindByName("WinToy")->Get<WinToy>();
  w.Run(2.5);  // the first child is in
  for (int k = 1; k <= 6; ++k) {
    // The first point comes at 2.5 s, before the bubble's opening at 4 s. Later children get their
    // toy half a second after entering, again ahead of the 2 s delay.
    win->AddPoints();
    w.Run(4.5);  // the next child comes in at 4 s; its toy is given half a second later
  }
  w.Run(4);
  EXPECT_TRUE(EggShown());
  EXPECT_TRUE(Fired("BubbleSpeech", "BubblePopIn").empty());
  // The zero scale confirms that the bubble is really closed, besides the trigger not having been
  // sent.
  EXPECT_FLOAT_EQ(win->BubbleSpeech->transform.localScale.x, 0);
}

// ---------------------------------------------------------------- shared rules

struct LastCount {
  // Used only as the test name suffix, so it may hold only letters, digits and underscores.
  const char* game;
  int scene;
  // Both the name of the scene object to look up and the prefix of the message it logs.
  const char* handler;
  int last;
  // Differs from the point count where a star stands for several points: 15 points light star 5 in
  // the tractor game and star 3 in the fruit game.
  int lastStar;
};

// Adds the parameter to the ordinary fixture, so the cases can use Start and the trace helpers.
class StagedLastCountTest : public StagedTest, public ::testing::WithParamInterface<LastCount> {
 protected:
  // Tries each handler type in turn; the object named by the parameter carries one of them, so one
  // call adds one point.
  void AddPoint() {
    SceneObject* h = SceneObject::FindByName(GetParam().handler);
    if (auto* b = h->Get<WinBaby>()) b->AddPoints();
    if (auto* t = h->Get<WinTractor>()) t->AddPoints();
    if (auto* f = h->Get<WinFruit>()) f->AddPoints();
    if (auto* y = h->Get<WinToy>()) y->AddPoints();
  }
};

// A missing star image stops the last count's steps: no egg (and, where the star comes first, nothing).
TEST_P(StagedLastCountTest, AMissingLastStarMeansNoEgg) {
  Start(GetParam().scene);
  w.Run(5);
  for (int k = 1; k < GetParam().last; ++k) AddPoint();
  // Lets the steps of the earlier points finish while the star still exists, so only the last
  // count can run into its absence.
  w.Run(6);
  Destroy(SceneObject::FindByName("Star" + std::to_string(GetParam().lastStar)));
  w.Frames(1);
  AddPoint();
  // Longer than the latest egg in these games, which comes 5 s after the last point.
  w.Run(7);
  EXPECT_FALSE(EggShown());
  // The point is still counted and logged; only the steps from the star onwards are dropped.
  EXPECT_TRUE(w.Logged("Poin = " + std::to_string(GetParam().last)));
  EXPECT_TRUE(w.Logged(std::string(GetParam().handler) + ": star image 'Star" + std::to_string(GetParam().lastStar) +
                       "' not found; this count stops here."));
}

INSTANTIATE_TEST_SUITE_P(Games, StagedLastCountTest,
                         ::testing::Values(LastCount{"MomAndBaby", 78, "WinBaby", 9, 9},
                                           LastCount{"Tractor", 94, "WinTractor", 15, 5},
                                           LastCount{"FruitBasket", 98, "WinFruit", 15, 3},
                                           LastCount{"ToysPick", 102, "WinToy", 6, 6}),
                         [](const auto& param) { return std::string(param.param.game); });

// ---------------------------------------------------------------- autoplay to the egg

struct AutoplayCase {
  const char* entry;
  int points;
  // Fixes the random choices so a run can be repeated, and tells apart the two cases of one entry
  // in the test names.
  std::uint64_t seed;
};

// Builds its own world, because these runs begin at scene 0 and reach the game through the menu.
class StagedAutoplayTest : public ::testing::TestWithParam<AutoplayCase> {};

TEST_P(StagedAutoplayTest, PlaysFromTheMenuToTheStickerAndEveryWrongTryMisses) {
  World w;
  Random::Seed(GetParam().seed);
  Scenes::RegisterAll(w.engine);
  w.engine.Boot(0);
  Headless::Autoplayer player(w.engine, GetParam().entry);
  // The hook holds the player by reference and steps it at the start of each frame, so the player
  // must stay alive for as long as the world is run.
  w.engine.AddFrameStartHook([&player] { player.Step(); });
  w.Run(150);
  EXPECT_TRUE(w.Logged("Poin = " + std::to_string(GetParam().points)));
  EXPECT_FALSE(Prefs::GetString("UnlockedStickers").empty()) << "the egg was never cracked";
  // After every wrong try the next drop sound is "Oo".
  int wrong = 0;
  // Set by a logged wrong try and cleared by the next drop sound. "Pop" in that place means the
  // try was accepted; other sounds in between are ignored.
  bool awaiting = false;
  for (auto& e : Trace::Events()) {
    if (e.kind == "log" && e.Text("text").find("to a wrong spot") != std::string::npos) {
      awaiting = true;
      ++wrong;
    } else if (awaiting && e.kind == "sound" && (e.Text("object") == "Oo" || e.Text("object") == "Pop")) {
      EXPECT_EQ(e.Text("object"), "Oo") << "a wrong try was counted at t=" << e.t;
      awaiting = false;
    }
    // The games' own complaints (the voice-pack download may fail on its own, and is not theirs).
    static const char* const kGameParts[] = {"Win",       "BabySystem", "TractorSystem", "FruitSystem",
                                             "ToySystem", "StageClips", "Build",         "autoplay",
                                             "LocalizedAudioChanger"};
    // Searching backwards from position 0 makes this a prefix test, so an error counts only if its
    // text begins with one of the names above.
    if (e.kind == "log" && e.Text("level") == "error")
      for (const char* part : kGameParts)
        if (e.Text("text").rfind(part, 0) == 0) ADD_FAILURE() << e.Text("text");
  }
  // Without at least one wrong try the loop above would have checked nothing.
  EXPECT_GT(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Entries, StagedAutoplayTest,
                         ::testing::Values(AutoplayCase{"PlayMomAndBaby", 9, 1}, AutoplayCase{"PlayMomAndBaby", 9, 7},
                                           AutoplayCase{"PlayTractor", 15, 2}, AutoplayCase{"PlayTractor", 15, 8},
                                           AutoplayCase{"PlayFruit", 15, 3}, AutoplayCase{"PlayFruit", 15, 9},
                                           AutoplayCase{"PlayToysPick", 6, 4}, AutoplayCase{"PlayToysPick", 6, 10},
                                           AutoplayCase{"PlayColoredToys", 9, 1}, AutoplayCase{"PlayColoredToys", 9, 5},
                                           AutoplayCase{"PlayCooking", 15, 2}, AutoplayCase{"PlayCooking", 15, 6},
                                           AutoplayCase{"PlayPickUp", 9, 3}, AutoplayCase{"PlayPickUp", 9, 7},
                                           AutoplayCase{"PlayNumber", 5, 4}, AutoplayCase{"PlayNumber", 5, 8}),
                         [](const auto& param) {
                           // Gives names such as PlayFruitSeed3. Entry and seed together must be
                           // unique, since test names in a suite may not repeat.
                           return std::string(param.param.entry) + "Seed" + std::to_string(param.param.seed);
                         });

}  // namespace
