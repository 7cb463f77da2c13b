// SPDX-License-Identifier: GPL-3.0-or-later
// The fruit-merge game in its real scene: merges, game over, the score table, the aids, the buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/game_end.h"
#include "fruitmerge/aids.h"
#include "fruitmerge/fruit.h"
#include "fruitmerge/fruit_dropper.h"
#include "fruitmerge/game_controller.h"
#include "fruitmerge/score_manager.h"
#include "fruitmerge/sound_manager.h"
#include "fruitmerge/ui/buttons.h"
#include "fruitmerge/ui/game_over_ui.h"
#include "fruitmerge/ui/next_fruit.h"
#include "fruitmerge/ui/score_text.h"
#include "platform/services/locale.h"
#include "platform/core/physics.h"
#include "scenes/builders.h"
#include "scenes/fruit_merge_scene_words.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// Plays the fruit-merge game in its real scene: fruits are placed through the scene's own
// generator, engine time is advanced, and the score, objects, stored values and traced sounds are
// read back. SetUp boots the scene, and the accessors look up its parts on each call, since a
// retry replaces them. Touching fruits of one size merge and score, while a fruit staying in the
// top zone runs a countdown to the game's end, which stores the score and brings up the panel.
// Further tests without this fixture cover the score table, the ordinal suffixes, the counting
// label, the ranking rows and the words of each language.
class FruitGame : public ::testing::Test {
 protected:
  void SetUp() override {
    world.AddScene(-1, "WatermelonGame", Scenes::BuildWatermelonGame);
    world.engine.BootNamed("WatermelonGame");
    // After these frames the dropper holds its first fruit, which several tests rely on.
    world.Frames(2);
  }

  FruitGenerator& generator() { return *SceneObject::FindFirst<FruitGenerator>(); }
  GameController& controller() { return *SceneObject::FindFirst<GameController>(); }
  FruitDropper& dropper() { return *SceneObject::FindFirst<FruitDropper>(); }

  /// A fruit of `size` in play at `at` (as if dropped and landed).
  Fruit* Put(int size, Vec3 at) {
    Fruit* f = generator().Generate(size);
    // The fruit goes straight to its place without passing through the dropper, so the held fruit
    // and the queue stay as they were.
    f->transform().SetPosition(at);
    f->isDropped = true;
    return f;
  }
  /// Fruits in the bowl, the held one left out.
  std::vector<Fruit*> InPlay() {
    // A merged or cleared fruit stays in the scene while it fades, so those marked for deletion
    // are skipped and the count is right at once.
    std::vector<Fruit*> out;
    for (Fruit* f : SceneObject::FindAll<Fruit>())
      if (f != dropper().fruit() && !f->ToBeDelete()) out.push_back(f);
    return out;
  }
  int Sounds(const std::string& clip) { return static_cast<int>(world.Times("sound", "clip", clip).size()); }
  // Without gravity the fruits stay where they are put, so only touches and timers decide what
  // happens.
  void Weightless() { Physics::SetGravity({0, 0}); }

  World world;
};

// The new fruit lands halfway: x is (-0.4 + 0.4) / 2 = 0 and y is (-1 - 0.8) / 2 = -0.9. The
// points are those of the fruit made, not of the two used up.
TEST_F(FruitGame, TwoFruitsOfASizeBecomeOneOfTheNextAtTheirMidpoint) {
  Weightless();
  Put(2, {-0.4f, -1, 0});
  Put(2, {0.4f, -0.8f, 0});
  world.Run(0.6);
  auto fruits = InPlay();
  ASSERT_EQ(fruits.size(), 1u);
  EXPECT_EQ(fruits[0]->owner().name, "Fruit3(Clone)");
  EXPECT_NEAR(fruits[0]->transform().position().x, 0, 0.02f);
  EXPECT_NEAR(fruits[0]->transform().position().y, -0.9f, 0.02f);
  EXPECT_TRUE(fruits[0]->isDropped);
  EXPECT_EQ(controller().score(), fruits[0]->Score());
  EXPECT_EQ(Sounds("CombineFruits"), 1);
}

TEST_F(FruitGame, NewFruitsIgnoreTouchesAtFirst) {
  Weightless();
  Fruit* a = Put(2, {-0.4f, -1, 0});
  Put(2, {0.4f, -1, 0});
  int hits = 0;
  // Listening on one of the pair is enough: the count must stay 0 while touches are ignored and be
  // exactly 1 after the merge.
  a->OnHit().AddListener([&](Fruit*) { ++hits; });
  world.Run(0.06);
  EXPECT_EQ(InPlay().size(), 2u);
  EXPECT_EQ(hits, 0);
  world.Run(0.3);
  EXPECT_EQ(InPlay().size(), 1u);  // the collider reset reported the touch afresh, and they merged
  EXPECT_EQ(hits, 1);
}

TEST_F(FruitGame, AMergedFruitTouchingOneOfItsNewSizeMergesAgain) {
  Weightless();
  Put(2, {-0.4f, -1, 0});
  Put(2, {0.4f, -1, 0});
  // The merge lands at (0, -1), 0.9 below this fruit. A fruit of size 3 has a radius of about
  // 0.52, so two of them touch within 1.04. The small ones are about 0.98 away.
  Put(3, {0, -0.1f, 0});  // clear of both small ones, touching where the merge lands
  world.Run(1);
  auto fruits = InPlay();
  ASSERT_EQ(fruits.size(), 1u);
  EXPECT_EQ(fruits[0]->owner().name, "Fruit4(Clone)");
  // The first merge makes a size 3 for 10 points, the second a size 4 for 15.
  EXPECT_EQ(controller().score(), 10 + 15);
  EXPECT_EQ(Sounds("CombineFruits"), 2);
}

// Size 10 has no next size, so the merge only removes the pair: no new fruit, no points and no
// merge sound.
TEST_F(FruitGame, TheTwoLargestFruitsVanishWithoutAReplacementOrPoints) {
  Weightless();
  Put(10, {-1.2f, -2, 0});
  Put(10, {1.2f, -2, 0});
  world.Run(0.6);
  EXPECT_TRUE(InPlay().empty());
  EXPECT_EQ(controller().score(), 0);
  EXPECT_EQ(Sounds("CombineFruits"), 0);
}

TEST_F(FruitGame, AVanishingFruitIsDrawnBehindAndGoneAfterAFifthOfASecond) {
  Fruit* f = Put(1, {0, -3.9f, 0});
  // The Ref turns false once the object is destroyed, while the raw pointer f must not be used
  // after that.
  Ref<SceneObject> obj(&f->owner());
  world.Run(0.3);
  f->Delete();
  EXPECT_EQ(obj->FindInChildren<Sprite>()->sortingOrder, -100);
  // Halfway through the fade the threshold has clearly risen; 0.15 s later, at 0.25 s, the fruit
  // must be gone.
  world.Run(0.1);
  EXPECT_GT(obj->FindInChildren<Sprite>()->material.GetFloat("_Threshold"), 0.3f);
  world.Run(0.15);
  EXPECT_FALSE(obj);
}

TEST_F(FruitGame, WithoutTheDropLayerAFruitWarnsKeepsItsLayerAndStillFreezes) {
  // Takes the layer away for this test only. It is shared state, so it is put back right after
  // DisablePhysics, before any check.
  PhysicsLayers::ResetWithoutDropLayer();
  Fruit* f = Put(4, {0, -3, 0});
  world.Run(0.3);
  f->DisablePhysics();
  PhysicsLayers::Reset();
  EXPECT_TRUE(world.Logged("Layer 'BeforeDrop' not found. Please create it in Project Settings.", "warning"));
  EXPECT_EQ(f->owner().layer, 0);
  EXPECT_FALSE(f->Collider()->enabled);
  EXPECT_TRUE(f->IgnoreGameOverCollider());
}

TEST_F(FruitGame, TheHeldFruitAndAFallingFruitNeverStartTheCountdown) {
  Weightless();
  Fruit* falling = Put(3, {0, 3, 0});
  falling->SetIgnoreGameOverCollider(true);  // dropped, no first touch yet
  ASSERT_NE(dropper().fruit(), nullptr);
  // Three times the grace time of about 1 s, so a countdown that started by mistake would have
  // ended the game.
  world.Run(3);
  auto* top = SceneObject::FindFirst<GameOverColliderTop>();
  // The zone does see the fruit, so the timer stays at 0 because the fruit is ignored and not
  // because it was missed.
  EXPECT_GE(top->fruitCount(), 1u);
  EXPECT_EQ(top->timer(), 0);
  EXPECT_FALSE(controller().gameOver());
}

// A fruit let go beside a wall rubs the wall's unseen part above the glass on its way down: that is no
// landing, so nothing may look like the end coming while it falls into an empty bowl.
TEST_F(FruitGame, ADropAnywhereAcrossAnEmptyBowlNeverStartsTheCountdown) {
  auto* top = SceneObject::FindFirst<GameOverColliderTop>();
  auto* effect = SceneObject::FindFirst<UI::GameOverGraceTimeEffect>();
  for (float x = -2.7f; x <= 2.71f; x += 0.15f) {
    for (Fruit* f : InPlay()) Destroy(&f->owner());
    world.Run(2.1);  // the next fruit hangs (a dropped one gives way after 2 s)
    ASSERT_NE(dropper().fruit(), nullptr);
    const std::string fruit = dropper().fruit()->owner().name;
    world.Press({x, -2, 0});
    world.Frames(2);
    world.Release({x, -2, 0});
    for (int frame = 0; frame < 150; ++frame) {  // through the fall and the first bounces
      world.Frames(1);
      ASSERT_EQ(top->timer(), 0) << fruit << " dropped at x " << x << ", frame " << frame;
      ASSERT_FALSE(effect->_timeText->enabled) << fruit << " dropped at x " << x << ", frame " << frame;
    }
  }
  EXPECT_FALSE(controller().gameOver());
}

// Landing on a pile that stands over the rim is a landing: that fruit does count.
TEST_F(FruitGame, AFruitDroppedOntoAPileOverTheRimStartsTheCountdown) {
  auto* top = SceneObject::FindFirst<GameOverColliderTop>();
  Fruit* pile = Put(6, {0, 1.6f, 0});
  pile->owner().Get<RigidBody>()->SetType(BodyType::Kinematic);  // it stands where it is
  world.Run(2.1);
  ASSERT_NE(dropper().fruit(), nullptr);
  world.Press({0, -2, 0});
  world.Frames(2);
  world.Release({0, -2, 0});
  world.Run(0.8);
  EXPECT_NE(dropper().fruit(), nullptr);  // the landing brought the next fruit
  EXPECT_GT(top->timer(), 0);
}

TEST_F(FruitGame, AFruitRestingInTheTopZoneEndsTheGameJustAfterTheGraceTime) {
  Weightless();
  auto* top = SceneObject::FindFirst<GameOverColliderTop>();
  Fruit* f = Put(3, {1.5f, 3, 0});
  // Long enough for the countdown to start, too short for it to end.
  world.Run(0.6);
  EXPECT_TRUE(top->meetGameOverCondition());
  // Sinking back below the rim resets the countdown to the full grace time.
  f->transform().SetPosition({1.5f, -2, 0});
  world.Run(0.1);
  EXPECT_EQ(top->timer(), 0);
  f->transform().SetPosition({1.5f, 3, 0});
  // With the 0.6 s from before this would add up to 1.5 s, past the grace time, so a game still
  // running proves the reset.
  world.Run(0.9);
  EXPECT_FALSE(controller().gameOver());
  EXPECT_NEAR(top->minFruitY(), 3 + 0.52f, 0.01f);  // the warning line sits at the fruit's top
  world.Run(0.3);
  EXPECT_TRUE(controller().gameOver());
  // An empty rank reads as -1, so 0 here means that a score was really written.
  EXPECT_EQ(ScoreManager::LoadScore(1), 0);  // even a score of 0 is stored
}

TEST_F(FruitGame, TheCountdownWaitsWhileTheBowlShakesAndSettles) {
  Weightless();
  auto* top = SceneObject::FindFirst<GameOverColliderTop>();
  SceneObject::FindFirst<BowlShaker>()->Shake();
  Put(3, {0, 3.2f, 0});  // as if the shake had thrown it up
  // Stops at 2.95 s, just before the settling time ends. The fruit already meets the condition,
  // yet the timer stands at 0 and the label is hidden.
  world.Run(2.0 + 1.0 - 0.05);  // the 2-s shake, then the grace time standing still
  EXPECT_TRUE(top->meetGameOverCondition());
  EXPECT_EQ(top->timer(), 0);
  EXPECT_FALSE(SceneObject::FindByName("GameOverGraceTimeEffect")->FindInChildren<Text>()->enabled);
  world.Run(0.9);  // still up there: now it counts, with the full grace time
  EXPECT_FALSE(controller().gameOver());
  EXPECT_GT(top->timer(), 0.8f);
  // About 1.15 s of counting by now, past the grace time.
  world.Run(0.3);
  EXPECT_TRUE(controller().gameOver());
}

TEST_F(FruitGame, AShakeNeverThrowsAFruitOutOfAFullBowl) {
  // Small fruits up to the rim, sizes mixed so that few merge; the shake swings them hard.
  int n = 0;
  // The grid has 8 rows of 7 fruits. The sizes run 0, 3, 2, 1 and repeat, so neighbours in a row
  // differ; the fruit above comes 7 later, which shifts the size by one, so neighbours in a column
  // differ too.
  for (float y = -3.9f; y < 1.9f; y += 0.75f)
    for (float x = -2.1f; x < 2.2f; x += 0.7f) Put((n++ * 7) % 4, {x, y, 0});
  // Lets the pile come to rest first, so that what follows is caused by the shake.
  world.Run(1.5);
  SceneObject::FindFirst<BowlShaker>()->Shake();
  world.Run(4);
  EXPECT_FALSE(world.Logged("fell below the bowl"));
  // The walls stand at 2.5 on either side, so a centre beyond that would mean a fruit had gone
  // through.
  for (Fruit* f : InPlay()) EXPECT_LT(std::fabs(f->transform().position().x), 2.5f) << f->owner().name;
}

TEST_F(FruitGame, TheCountdownLabelShowsTheSecondsLeft) {
  Weightless();
  auto* effect = SceneObject::FindFirst<UI::GameOverGraceTimeEffect>();
  Put(3, {1.5f, 3, 0});
  world.Run(0.4);
  EXPECT_TRUE(effect->_timeText->enabled);
  EXPECT_TRUE(effect->_gameOverLineRenderer->enabled);
  // The label must hold a plain number, since stof throws on other text. After 0.4 s less than a
  // full second may be left, but more than half.
  float left = std::stof(effect->_timeText->text);
  EXPECT_GT(left, 0.5f);
  EXPECT_LT(left, 1.0f);
}

TEST_F(FruitGame, TheEndIsReportedOnceAndTheLastGameOfTheDayOffersNoRetry) {
  std::vector<float> ends;
  // The listener stands in for the app around the game: its true answer means no further game
  // today, and the panel then hides its retry button.
  GameEnd::SetListener([&](float after) {
    ends.push_back(after);
    return true;  // the day's time is up: bed comes next
  });
  Weightless();
  Put(3, {1.5f, 3, 0});
  world.Run(3);
  // The listener refers to the local vector, so it is removed before the test can return, even
  // through the ASSERT below.
  GameEnd::SetListener({});
  ASSERT_TRUE(controller().gameOver());
  // Comparing with a one-element vector checks both the value passed and that the end was reported
  // just once.
  EXPECT_EQ(ends, std::vector<float>{6});
  SceneObject* panel = SceneObject::FindByName("GameOverScreen(Clone)");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->FindChild("RetryButton")->active());
}

TEST_F(FruitGame, AFruitFallingBelowTheBowlEndsTheGameAtOnce) {
  Weightless();
  Put(0, {0, -8.2f, 0});
  // Four frames are far shorter than the grace time, so the end comes from the fall itself and not
  // from the countdown.
  world.Frames(4);
  EXPECT_TRUE(controller().gameOver());
  // The held fruit is taken away and the dropper switched off, so nothing can be dropped after the
  // end.
  EXPECT_EQ(dropper().fruit(), nullptr);
  EXPECT_FALSE(dropper().enabled);
  // No points after the end; the panel fades in a second later.
  controller().AddScore(50);
  EXPECT_EQ(controller().score(), 0);
  EXPECT_EQ(SceneObject::FindFirst<UI::GameOverScreen>(), nullptr);
  world.Run(1.1);
  ASSERT_NE(SceneObject::FindFirst<UI::GameOverScreen>(), nullptr);
}

TEST_F(FruitGame, RetryFadesReloadsOnceAndShowsTheStoredBest) {
  Weightless();
  Put(2, {-0.4f, -1, 0});
  Put(2, {0.4f, -1, 0});
  // The merge gives 10 points, which the reloaded scene must show as the best score further down.
  world.Run(0.6);
  Put(0, {0, -8.2f, 0});
  // The panel, and with it the retry button, comes about a second after the end.
  world.Run(1.5);
  auto* retry = SceneObject::FindFirst<UI::RetryButton>();
  ASSERT_NE(retry, nullptr);
  Button* button = retry->Get<Button>();
  button->Click();
  world.Frames(2);
  button->Click();  // a second press during the fade is ignored
  world.Run(1);
  EXPECT_EQ(world.Times("scene", "name", "WatermelonGame").size(), 2u);  // boot and one reload
  // The reload builds the scene again while these two live on, so a second copy of either would
  // show up here.
  EXPECT_EQ(SceneObject::FindAll<SoundManager>().size(), 1u);
  EXPECT_EQ(SceneObject::FindAll<SceneChanger>().size(), 1u);
  EXPECT_EQ(controller().score(), 0);
  EXPECT_FALSE(controller().gameOver());
  // Waits for the best score to finish counting up to its value.
  world.Run(1.2);
  auto* best = SceneObject::FindByName("BestScore")->Get<UI::ScoreText>();
  EXPECT_EQ(best->text()->text, "10");
}

TEST_F(FruitGame, TheAidsRefillAtZeroAndKeepTheirCounts) {
  auto* shaker = SceneObject::FindFirst<BowlShaker>();
  auto* destroyer = SceneObject::FindFirst<UI::FruitDestroyer>();
  EXPECT_EQ(shaker->NumRemainShakes(), 1);  // fresh install
  EXPECT_EQ(destroyer->NumRemainDestroy(), 1);

  shaker->Shake();
  EXPECT_TRUE(shaker->shaking());
  EXPECT_EQ(shaker->NumRemainShakes(), 0);
  SceneObject& bowl = shaker->owner();
  // Between two turning points of the swing, so the bowl is clearly off centre; at a crossing it
  // would read 0 even in mid-shake.
  world.Run(0.55);
  EXPECT_GT(std::fabs(bowl.transform.position().x), 0.05f);
  shaker->Shake();  // during a shake: ignored and free
  EXPECT_EQ(shaker->NumRemainShakes(), 0);
  // At 2.15 s the 2-s shake is over.
  world.Run(1.6);
  EXPECT_FALSE(shaker->shaking());
  EXPECT_NEAR(bowl.transform.position().x, 0, 1e-4f);  // at rest where it began
  shaker->Shake();  // none left: a refill, no shake
  EXPECT_FALSE(shaker->shaking());
  EXPECT_EQ(shaker->NumRemainShakes(), 2);
  EXPECT_EQ(Prefs::GetInt("NumRemainShakes"), 2);

  destroyer->DestroyFruits();
  EXPECT_EQ(destroyer->NumRemainDestroy(), 0);
  world.Frames(1);
  // At zero the button swaps its balloon for the other picture, which stands for the refill.
  EXPECT_FALSE(destroyer->_balon->active());
  EXPECT_TRUE(destroyer->_infinity->active());
  // The count is 0, so this call clears nothing and refills to 2, as the shaker did.
  destroyer->DestroyFruits();
  EXPECT_EQ(Prefs::GetInt("NumRemainDestroy"), 2);

  auto* changer = SceneObject::FindFirst<FruitChanger>();
  auto* label = SceneObject::FindByName("ChangeFruitButton")->FindInChildren<Text>(true);
  EXPECT_EQ(label->text, "CHANGE(3/3)");
  // Four calls for three changes: unlike the other two aids this one does not refill, so the
  // fourth leaves it at 0 and the button is switched off.
  for (int i = 0; i < 4; ++i) changer->ChangeFruits();
  EXPECT_EQ(label->text, "CHANGE(0/3)");
  EXPECT_FALSE(SceneObject::FindByName("ChangeFruitButton")->Get<Button>()->interactable);
}

TEST_F(FruitGame, TheShakeFollowsThePhysicsStepClockWhateverTheFrames) {
  auto* shaker = SceneObject::FindFirst<BowlShaker>();
  Transform& bowl = shaker->transform();
  // Frames of 1/60 s run one physics step or two; the bowl must still move by the step's own clock.
  std::vector<float> xs;
  // Records the bowl once per physics step, so the samples do not depend on how many steps a frame
  // runs.
  world.engine.AddPhysicsStepHook([&](float) { xs.push_back(bowl.position().x); });
  shaker->Shake();
  world.Run(2.2);
  // The checks read up to entry 104, so there must be at least 105; 2.2 s at 0.02 s a step give
  // about 110. Step 5 is a quarter turn with the bowl at 0.5, and step 10 brings it back to 0.
  ASSERT_GE(xs.size(), 105u);
  // Entry k is the bowl after k steps of the shake: half a unit times sin(2 pi * 5 turns * k steps / 100).
  for (size_t k = 0; k <= 100; ++k)
    EXPECT_NEAR(xs[k], 0.5f * std::sin(0.1f * 3.14159265f * static_cast<float>(k)), 1e-4f) << "step " << k;
  // The shake ends after 100 steps; a few steps later the bowl must rest exactly at its start,
  // with no drift left over.
  EXPECT_FLOAT_EQ(xs[104], 0);
}

// Of the four fruits, sizes 1, 3 and 0 are small enough to clear, while size 7 stays.
TEST_F(FruitGame, ClearingTakesOnlyDroppedSmallFruitsOneAtATime) {
  Put(1, {-1.8f, -3.9f, 0});
  Put(3, {0, -3.7f, 0});
  Put(0, {-1.0f, -3.9f, 0});
  Put(7, {1.5f, -3.3f, 0});
  world.Run(0.5);
  SceneObject::FindFirst<UI::FruitDestroyer>()->DestroyFruits();
  world.Run(0.1);
  EXPECT_EQ(InPlay().size(), 3u);  // the first small one went at once
  // The three go 0.3 s apart, the last about 0.6 s after the first, so 1.1 s covers them all.
  world.Run(1);
  auto left = InPlay();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]->Size(), 7);
  auto cleared = world.Times("sound", "clip", "CombineFruits");
  ASSERT_EQ(cleared.size(), 3u);
  for (size_t i = 1; i < cleared.size(); ++i) EXPECT_NEAR(cleared[i] - cleared[i - 1], 0.3, 1e-6);  // 18 frames each
  EXPECT_NE(dropper().fruit(), nullptr);  // the held fruit stays
  // Clearing plays the merge sound but gives no points.
  EXPECT_EQ(controller().score(), 0);
}

TEST_F(FruitGame, TheDropperFollowsTheFingerWithinTheBowlAndIgnoresTheTopAndButtons) {
  Fruit* held = dropper().fruit();
  ASSERT_NE(held, nullptr);
  world.Press({-9, -2, 0});  // far left of the bowl
  world.Frames(3);
  // The fruit's left edge stops 0.01 inside the wall at -2.5. With a left bound of -0.5, for
  // example, its centre may go no further than -2.5 + 0.5 + 0.01 = -1.99.
  float low = -2.5f - held->LocalBoundsLeft() + 0.01f;
  EXPECT_NEAR(held->transform().position().x, low, 1e-4f);
  world.Release({-9, -2, 0});
  world.Frames(1);
  EXPECT_EQ(dropper().fruit(), nullptr);  // dropped
  EXPECT_EQ(Sounds("DropFruit"), 1);
  auto* line = SceneObject::FindByName("TrajectoryLine")->Get<LineDrawing>();
  EXPECT_FALSE(line->enabled);  // no guide without a held fruit
  world.Run(2.5);  // it landed (or 2 s passed): the next one hangs at the centre
  ASSERT_NE(dropper().fruit(), nullptr);
  EXPECT_NEAR(dropper().fruit()->transform().position().x, 0, 1e-4f);
  EXPECT_TRUE(line->enabled);
  EXPECT_NEAR(line->transform().position().x, 0, 1e-4f);

  world.Press({1.5f, 4.8f, 0});  // the top quarter of the screen
  world.Frames(2);
  // Neither the press nor the release may count up here, so the new fruit must still be held.
  world.Release({1.5f, 4.8f, 0});
  world.Frames(2);
  EXPECT_NE(dropper().fruit(), nullptr);
  Vec3 onButton = SceneObject::FindByName("ChangeFruitButton")->transform.position();
  Fruit* before = dropper().fruit();
  world.Press(onButton);
  world.Frames(1);
  world.Release(onButton);
  world.Frames(2);
  EXPECT_NE(dropper().fruit(), nullptr);
  EXPECT_NE(dropper().fruit(), before);  // the change aid swapped it, and nothing was dropped
  // Still the single drop from the start of the test, so neither the top touch nor the button let
  // a fruit fall.
  EXPECT_EQ(Sounds("DropFruit"), 1);
}

TEST_F(FruitGame, ATouchOnAnyWidgetNeitherMovesNorDropsTheFruit) {
  Fruit* held = dropper().fruit();
  ASSERT_NE(held, nullptr);
  const float x = held->transform().position().x;
  // These captions are plain labels without a button, so the touch is blocked by the widget itself
  // and not by a click handler.
  for (const char* label : {"BestCaption", "NextCaption", "ScoreCaption"}) {
    Vec3 at = SceneObject::FindByName(label)->transform.position();
    world.Press(at);
    world.Frames(2);
    world.Release(at);
    world.Frames(2);
    // The same pointer means that the fruit was neither dropped nor swapped for another.
    EXPECT_EQ(dropper().fruit(), held) << label;
    EXPECT_FLOAT_EQ(held->transform().position().x, x) << label;
  }
  EXPECT_EQ(Sounds("DropFruit"), 0);
}

TEST_F(FruitGame, TheGameOverPanelTakesTheTouchesUnderItButTheBlinkLetsThemThrough) {
  Weightless();
  // Presses and releases through real input at the widget's place, unlike Click, so whatever lies
  // on top can take the touch.
  auto tap = [&](const char* name) {
    Vec3 at = SceneObject::FindByName(name)->transform.position();
    world.Press(at);
    world.Frames(1);
    world.Release(at);
    world.Frames(1);
  };
  auto* shaker = SceneObject::FindFirst<BowlShaker>();
  auto* destroyer = SceneObject::FindFirst<UI::FruitDestroyer>();
  Put(3, {1.5f, 3, 0});
  world.Run(0.5);  // the warning blinks over the whole screen, and the aids still answer
  ASSERT_TRUE(SceneObject::FindByName("Blink")->Get<Image>()->enabled);
  tap("ChangeFruitButton");
  // One of the three changes is used, so the tap went through the blink.
  EXPECT_EQ(SceneObject::FindFirst<FruitChanger>()->NumRemainChanges(), 2);

  // Enough for the rest of the countdown and the second before the panel appears.
  world.Run(3);
  ASSERT_TRUE(controller().gameOver());
  ASSERT_NE(SceneObject::FindByName("GameOverScreen(Clone)"), nullptr);
  // Counted with the panel up, so that a change or a clearing behind it would show as a different
  // number.
  const int fruits = static_cast<int>(SceneObject::FindAll<Fruit>().size());
  tap("ShakeBowlButton");
  tap("ChangeFruitButton");
  tap("FruitDestroyer");
  EXPECT_FALSE(shaker->shaking());
  EXPECT_EQ(shaker->NumRemainShakes(), 1);
  EXPECT_EQ(destroyer->NumRemainDestroy(), 1);
  EXPECT_EQ(SceneObject::FindFirst<FruitChanger>()->NumRemainChanges(), 2);
  EXPECT_EQ(static_cast<int>(SceneObject::FindAll<Fruit>().size()), fruits) << "no new fruit over the frozen bowl";
  EXPECT_EQ(Sounds("ClickButton"), 1);  // only the change before the end

  tap("CloseButton");  // the way out stays above the panel (the menu is not built here)
  world.Frames(2);
  // The log is the proof that the press arrived: the button asked for scene 1, which this world
  // does not have.
  EXPECT_TRUE(world.Logged("Scene with build index 1 is not in the build."));
}

TEST_F(FruitGame, TheQueueRowSlidesLeftAsFruitsAreHandedOut) {
  auto* row = SceneObject::FindFirst<UI::NextFruit>();
  ASSERT_EQ(row->fruitImages().size(), 3u);
  // Kept so that the check below can tell a picture that moved up from a new one in the same
  // place.
  auto second = row->fruitImages()[1];
  float x = second->transform().localPosition.x;
  world.Press({0, -2, 0});
  world.Release({0, -2, 0});
  world.Run(2.2);  // the 2-s timeout hands out the next fruit at the latest
  ASSERT_EQ(row->fruitImages().size(), 3u);
  // The second picture has become the first as the same object, so the row slides and is not
  // rebuilt.
  EXPECT_EQ(row->fruitImages()[0], second);
  EXPECT_LT(second->transform().localPosition.x, x);
}

TEST_F(FruitGame, APressedButtonShrinksAndSpringsBack) {
  SceneObject& button = *SceneObject::FindByName("ShakeBowlButton");
  // Both clicks must end at this size. If the second punch took the sprung scale as its resting
  // size, the button would stay a little larger or smaller after each quick press.
  const Vec3 rest = button.transform.localScale;
  button.Get<Button>()->Click();
  world.Run(0.05);
  EXPECT_NE(button.transform.localScale, rest);  // springing about its size
  button.Get<Button>()->Click();  // the running punch ends first, then a new one starts
  EXPECT_EQ(Sounds("ClickButton"), 2);
  world.Run(0.35);
  EXPECT_EQ(button.transform.localScale, rest);
}

TEST_F(FruitGame, MutingEffectsSilencesThemAndIsRemembered) {
  auto* se = SceneObject::FindFirst<UI::SEButton>();
  se->Get<Button>()->Click();
  EXPECT_EQ(Prefs::GetInt("se-mute"), 1);
  EXPECT_EQ(Sounds("ClickButton"), 1);  // the click that muted is heard first
  // A pair that would merge with a sound; once muted, the merge leaves no sound in the trace.
  Put(2, {-0.4f, -3.8f, 0});
  Put(2, {0.4f, -3.8f, 0});
  world.Run(0.6);
  EXPECT_EQ(Sounds("CombineFruits"), 0);
  auto* bgm = SceneObject::FindFirst<UI::BGMButton>();
  bgm->Get<Button>()->Click();
  EXPECT_EQ(Prefs::GetInt("bgm-mute"), 1);
  EXPECT_TRUE(SoundManager::Instance()->BGMMute());
}

// ---------------------------------------------------------------- the score table

struct TableCase {
  const char* name;
  std::vector<int> stored;  // ranks 1.. as stored before
  int score;
  std::vector<int> expected;  // all eleven ranks after
};

class ScoreTableTest : public ::testing::TestWithParam<TableCase> {
 protected:
  World world;
};

TEST_P(ScoreTableTest, SaveScoreKeepsElevenRanksInOrder) {
  const TableCase& c = GetParam();
  // The keys count from 1, so stored[0] becomes rank 1; ranks without a key are left unset.
  for (size_t i = 0; i < c.stored.size(); ++i) Prefs::SetInt("score-" + std::to_string(i + 1), c.stored[i]);
  ScoreManager::SaveScore(c.score);
  std::vector<int> got;
  // Reads all the ranks, the last included, so the row must be full length with -1 for each empty
  // rank.
  for (int rank = 1; rank <= ScoreManager::MaxNumber; ++rank) got.push_back(ScoreManager::LoadScore(rank));
  EXPECT_EQ(got, c.expected);
}

// A new score pushes the lower ones down a rank: 150 goes between 200 and 100, which moves to rank
// 4. In a full table the last one drops out, as 50 does to the 1, and a score below all eleven
// changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreTableTest,
    ::testing::Values(
        TableCase{"FirstSave", {}, 120, {120, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        TableCase{"Middle", {300, 200, 100}, 150, {300, 200, 150, 100, -1, -1, -1, -1, -1, -1, -1}},
        TableCase{"TieGoesBelow", {300, 200, 100}, 200, {300, 200, 200, 100, -1, -1, -1, -1, -1, -1, -1}},
        TableCase{"ZeroIsAScore", {5}, 0, {5, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        TableCase{"LowerThanAFullTable", {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 0, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        TableCase{"TheEleventhDrops", {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 50, {50, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}}),
    [](const ::testing::TestParamInfo<TableCase>& i) { return std::string(i.param.name); });

struct OrdinalCase {
  int number;
  const char* suffix;
};
class OrdinalTest : public ::testing::TestWithParam<OrdinalCase> {};
TEST_P(OrdinalTest, Suffix) {
  EXPECT_EQ(Common::GetOrdinalNumberAlphabeticPart(GetParam().number), GetParam().suffix);
}
// The last digit decides the suffix, except that 11, 12 and 13 take "th". The exception also holds
// at 111, while 21 and 22 follow the last digit again. A negative number takes "th" too.
INSTANTIATE_TEST_SUITE_P(Numbers, OrdinalTest,
                         ::testing::Values(OrdinalCase{1, "st"}, OrdinalCase{2, "nd"}, OrdinalCase{3, "rd"},
                                           OrdinalCase{4, "th"}, OrdinalCase{11, "th"}, OrdinalCase{12, "th"},
                                           OrdinalCase{13, "th"}, OrdinalCase{21, "st"}, OrdinalCase{22, "nd"},
                                           OrdinalCase{111, "th"}, OrdinalCase{-1, "th"}),
                         [](const ::testing::TestParamInfo<OrdinalCase>& i) {
                           // Test names may not hold a minus sign, so -1 becomes "minus1".
                           return (i.param.number < 0 ? "minus" + std::to_string(-i.param.number)
                                                      : std::to_string(i.param.number));
                         });

TEST(ScoreTextTest, ANewScoreDuringACountUpJumpsToTheOldTargetFirst) {
  World world;
  // An empty scene is enough here, because the label needs only a running engine.
  world.AddScene(0, "Lab", [] {});
  world.engine.Boot(0);
  SceneObject& o = world.engine.CreateObject("Score");
  auto* label = o.Add<Text>();
  auto* score = o.Add<UI::ScoreText>();
  // A dash stands for no score until one is set.
  EXPECT_EQ(label->text, "-");
  score->SetScore(100, true, true);
  world.Run(0.5);
  // Halfway through the count the label must still show a number on the way.
  EXPECT_NE(label->text, "100");
  score->SetScore(200, true, true);
  EXPECT_EQ(label->text, "100");  // the running count ended at its target
  // The size effect of the first count has ended as well, so the second starts from the normal
  // scale.
  EXPECT_EQ(o.transform.localScale, (Vec3{1, 1, 1}));
  world.Run(1.1);
  EXPECT_EQ(label->text, "200");
}

TEST(RankingTest, ItemsShowOrdinalRanksAndEmptyRanksAsDashes) {
  World world;
  world.AddScene(0, "Lab", [] {});
  world.engine.Boot(0);
  Prefs::SetInt("score-1", 120);
  SceneObject& list = world.engine.CreateObject("Ranking");
  list.SetActive(false);  // wakes once its template is set, as a built scene would
  // Each row is built by this function, which must fill in both labels; the list writes the rank
  // and the score through them.
  list.Add<UI::MyRanking>()->_itemTemplate = {"Item", [](SceneObject& o) {
                                                 auto* item = o.Add<UI::MyRankingItem>();
                                                 item->_rankText = o.CreateChild("Rank").Add<Text>();
                                                 SceneObject& s = o.CreateChild("Score");
                                                 // The score shows itself through the text on the
                                                 // same object, so that text is added first.
                                                 s.Add<Text>();
                                                 item->_scoreText = s.Add<UI::ScoreText>();
                                               }};
  list.SetActive(true);
  world.Run(1.2);
  auto items = list.FindAllInChildren<UI::MyRankingItem>();
  // The list shows five rows, although the table keeps eleven ranks.
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0]->_rankText->text, "1<size=30>ST</size>");
  EXPECT_EQ(items[1]->_rankText->text, "2<size=30>ND</size>");
  EXPECT_EQ(items[4]->_rankText->text, "5<size=30>TH</size>");
  EXPECT_EQ(items[0]->_scoreText->text()->text, "120");
  // Rank 2 was never stored, and an empty rank must not show as a number.
  EXPECT_EQ(items[1]->_scoreText->text()->text, "-");
}

// Every language shows its own words: the captions, the change count, the panel and the ranking.
TEST(FruitWordsTest, EachLanguageShowsItsOwnWords) {
  const auto& locales = Localization::AvailableLocales();
  ASSERT_EQ(locales.size(), 13u);
  // Holds the address of each language's table. Two languages sharing one would add the same
  // address twice, leaving fewer than 13 at the end.
  std::set<const Scenes::FruitWords*> tables;
  for (size_t i = 0; i < locales.size(); ++i) {
    const std::string& code = locales[i].code;
    World world;
    // Chosen before the scene is built, since the captions are written while it is built.
    Localization::Select(static_cast<int>(i));
    world.AddScene(-1, "WatermelonGame", Scenes::BuildWatermelonGame);
    world.engine.BootNamed("WatermelonGame");
    world.Frames(2);
    const Scenes::FruitWords& words = Scenes::FruitWordsFor(code);
    tables.insert(&words);
    auto text = [](const char* name) { return SceneObject::FindByName(name)->FindInChildren<Text>(true)->text; };
    EXPECT_EQ(text("BestCaption"), words.best) << code;
    EXPECT_EQ(text("NextCaption"), words.next) << code;
    EXPECT_EQ(SceneObject::FindByName("ShakeBowlButton")->FindChild("Caption")->Get<Text>()->text, words.shake);
    // Uses one of the three changes, so the count to look for is 2 of 3.
    SceneObject::FindFirst<FruitChanger>()->ChangeFruits();
    const std::string change = SceneObject::FindByName("ChangeFruitButton")->FindInChildren<Text>(true)->text;
    EXPECT_EQ(change, Common::FormatCounts(words.change, 2, 3)) << code;
    EXPECT_NE(change.find("2/3"), std::string::npos) << code << ": the digits in reading order";

    Physics::SetGravity({0, 0});
    // Puts a fruit in the top zone to end the game, because the panel and its ranking exist only
    // after the end.
    Fruit* f = SceneObject::FindFirst<FruitGenerator>()->Generate(3);
    f->transform().SetPosition({1.5f, 3, 0});
    f->isDropped = true;
    world.Run(3);
    SceneObject* panel = SceneObject::FindByName("GameOverScreen(Clone)");
    ASSERT_NE(panel, nullptr) << code;
    EXPECT_EQ(panel->FindChild("Title")->Get<Text>()->text, words.gameOver);
    EXPECT_EQ(panel->FindChild("RetryButton/Caption")->Get<Text>()->text, words.retry);
    auto items = panel->FindAllInChildren<UI::MyRankingItem>(true);
    ASSERT_EQ(items.size(), 5u);
    for (size_t r = 0; r < items.size(); ++r)
      EXPECT_EQ(items[r]->_rankText->text, words.ranks[r]) << code << " rank " << r + 1;
    // The choice of language is shared state, so it is reset before the next round and the next
    // test.
    Localization::Reset();
  }
  EXPECT_EQ(tables.size(), 13u) << "a language fell back to another's words";
  // Arabic is given in reading order: it begins with its first letter (U+0627 ALEF, the article).
  EXPECT_EQ(std::string(Scenes::FruitWordsFor("ar").best).substr(0, 2), "\xD8\xA7");
  // The number in braces picks the argument, and each occurrence is replaced: {1} gives 7 twice
  // and {0} gives 4, so a language may order the counts as it needs.
  EXPECT_EQ(Common::FormatCounts("{1}-{0}-{1}", 4, 7), "7-4-7");
}

}  // namespace
