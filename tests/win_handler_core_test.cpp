// SPDX-License-Identifier: GPL-3.0-or-later
// The persistent win handlers over their shared core: each third point loads the next scene from the
// game's group for that count, the last count celebrates and shows the egg, and later points only count;
// and for all fourteen handlers, on their real scenes: the egg comes once, and a point after it changes nothing.
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "cardmatch/win_card_match.h"
#include "minigames/handlers/handler_core.h"
#include "minigames/handlers/staged_handler.h"
#include "minigames/handlers/win_baby.h"
#include "minigames/handlers/win_colored_toys.h"
#include "minigames/handlers/win_cooking.h"
#include "minigames/handlers/win_feeding.h"
#include "minigames/handlers/win_fruit.h"
#include "minigames/handlers/win_jigsaw.h"
#include "minigames/handlers/win_number.h"
#include "minigames/handlers/win_pick_up.h"
#include "minigames/handlers/win_toy.h"
#include "minigames/handlers/win_tractor.h"
#include "minigames/handlers/win_boat.h"
#include "minigames/handlers/win_boat_shape.h"
#include "minigames/handlers/win_script.h"
#include "platform/core/animation.h"
#include "platform/core/scene.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "game_scene.h"
#include "test_world.h"
#include "voice/localized_audio_changer.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

struct HandlerCase {
  const char* name;
  Template (*handlerTemplate)();
  // The name the instance gets from Instantiate, by which the tests find the handler again after a
  // scene load.
  const char* clone;
  std::array<std::pair<int, int>, 3> next;  ///< the next scene's range after counts 3, 6 and 9
  double loadAt, confettiAt, eggAt;         ///< seconds after the point
};
// gtest prints a failing parameter through this operator; without it the row would appear as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const HandlerCase& c) { return out << c.name; }

// In the last row the range moves with the count: the third point loads one of scenes 29 to 34,
// the sixth one of 23 to 28, the ninth one of 17 to 22. The other two rows keep one range
// throughout.
const HandlerCase kHandlers[] = {
    {"WinBoat", Scenes::WinBoatHandlerTemplate, "WinBoatHandler(Clone)", {{{2, 10}, {2, 10}, {2, 10}}}, 3, 3, 4},
    {"WinBoatShape", Scenes::WinShapeTemplate, "WinShape(Clone)", {{{81, 90}, {81, 90}, {81, 90}}}, 3, 3, 5},
    {"WinScript", Scenes::WinScriptHandlerTemplate, "WinScriptHandler(Clone)", {{{29, 34}, {23, 28}, {17, 22}}}, 4, 4,
     5},
};

// Every scene a stage with whatever any of these handlers moves.
void BuildStage() {
  // Scene builders are plain functions without arguments, so the engine has to come from the
  // current context.
  Engine& e = RunContext::Current().RunningEngine();
  e.CreateObject("Boat Group");
  e.CreateObject("Sail Group");
  e.CreateObject("Fountain");
  e.CreateObject("Animal").Add<AnimationController>();
}

class PersistentHandlerTest : public ::testing::TestWithParam<HandlerCase> {
 protected:
  // Scenes 1 to 150 exist before the boot, so every range in kHandlers, up to 90, has a scene to
  // load. The praise voice and the handler are both kept across scenes, because the celebration
  // comes only after several loads.
  void SetUp() override {
    Scenes::RegisterContent();
    for (int i = 1; i <= 150; ++i) w.AddScene(i, "Stage " + std::to_string(i), BuildStage);
    w.engine.Boot(13);
    SceneObject& great = w.engine.CreateObject("Great(Clone)");
    great.Add<AudioSource>();
    great.Add<LocalizedAudioChanger>()->clips = {"praise_0", "praise_1", "praise_2", "praise_3"};
    KeepAcrossScenes(&great);
    KeepAcrossScenes(Instantiate(GetParam().handlerTemplate()));
    w.Frames(1);
  }
  // Looks the handler up by name on each call, so it gives null once the handler is destroyed and
  // can show that the same instance lived through a load.
  PersistentWinHandler* handler() {
    SceneObject* h = SceneObject::FindByName(GetParam().clone);
    return h ? h->Get<PersistentWinHandler>() : nullptr;
  }
  // Counts the scene events of the whole test, so callers compare two readings and do not rely on
  // the number itself.
  int Loads() const { return static_cast<int>(w.Events("scene").size()); }
  /// Runs until the next scene load (at most `limit` s); its game time, or -1.
  double RunToLoad(double limit) {
    const int before = Loads();
    const double end = w.engine.time() + limit;
    while (w.engine.time() < end && Loads() == before) w.Frames(1);
    // Takes the time from the event itself, not from the frame in which the loop noticed it.
    return Loads() > before ? w.Events("scene").back().t : -1;
  }
  World w;
};

TEST_P(PersistentHandlerTest, EachThirdPointLoadsFromItsGroupAndTheHandlerGoesAlong) {
  const HandlerCase& c = GetParam();
  PersistentWinHandler* h = handler();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(SceneObject::FindByTag("WinPrefab"), &h->owner());
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    h->AddPoints();
    h->AddPoints();
    w.Run(0.5);
    // With the half second above, this waits longer than loadAt after the second point: 3.5
    // seconds where a load takes 3. A load started by either point would have shown by now.
    EXPECT_EQ(RunToLoad(c.loadAt), -1);  // no load for the first two points of a scene
    h->AddPoints();
    const double at = w.engine.time();
    const double loaded = RunToLoad(c.loadAt + 1);
    // Stops the test if no load came, since the lines below read the last scene event.
    ASSERT_GT(loaded, 0);
    EXPECT_NEAR(loaded - at, c.loadAt, 0.03);
    const int index = std::stoi(w.Events("scene").back().Text("index"));
    EXPECT_GE(index, c.next[static_cast<size_t>(round)].first);
    EXPECT_LE(index, c.next[static_cast<size_t>(round)].second);
    ASSERT_EQ(handler(), h);
    // The count runs on over the loads: 3, 6, then 9.
    EXPECT_EQ(h->points(), 3 * (round + 1));
  }
  EXPECT_TRUE(w.Logged("Poin = 8", "info"));
}

TEST_P(PersistentHandlerTest, LastPointCelebratesThenShowsTheEggAndALaterPointOnlyCounts) {
  const HandlerCase& c = GetParam();
  PersistentWinHandler* h = handler();
  // Nine points in a row, without waiting for the scenes between; here it matters only that a load
  // follows. Points 10 and 11 then leave the handler one short of its last count.
  for (int k = 0; k < 9; ++k) h->AddPoints();
  ASSERT_GT(RunToLoad(c.loadAt + 1), 0);
  h->AddPoints();
  h->AddPoints();
  const int loads = Loads();
  h->AddPoints();
  const double at = w.engine.time();
  w.Run(c.eggAt + 1);
  auto voice = w.Times("sound", "object", "Great(Clone)");
  // The log covers the whole test, so a single entry also shows that the first eleven points
  // brought no praise. The same holds for the confetti and the egg.
  ASSERT_EQ(voice.size(), 1u);
  EXPECT_NEAR(voice[0] - at, c.confettiAt, 0.03);
  auto confetti = w.Times("particles", "object", "Win");
  ASSERT_EQ(confetti.size(), 1u);
  EXPECT_NEAR(confetti[0] - at, c.confettiAt, 0.03);
  EXPECT_TRUE(w.Logged("WIN", "info"));
  auto egg = w.Times("active", "object", "PecahTelur");
  ASSERT_EQ(egg.size(), 1u);
  EXPECT_NEAR(egg[0] - at, c.eggAt, 0.03);
  EXPECT_EQ(Loads(), loads);  // the last scene stays

  h->AddPoints();
  // Waits as long as the first celebration took, so a second one would have had time to appear.
  w.Run(c.eggAt + 1);
  EXPECT_TRUE(w.Logged("Poin = 13", "info"));
  EXPECT_EQ(w.Times("particles", "object", "Win").size(), 1u);
  EXPECT_EQ(Loads(), loads);
}

TEST_P(PersistentHandlerTest, ADestroyedHandlerRunsNoPendingStep) {
  for (int k = 0; k < 3; ++k) handler()->AddPoints();
  // Scene 1 lies outside every range in kHandlers, so a load by the destroyed handler could not
  // pass for this one.
  SceneLoader::Load(1);
  Destroy(&handler()->owner());
  w.Run(GetParam().loadAt + 1);
  EXPECT_EQ(w.Events("scene").back().Text("index"), "1");
  EXPECT_EQ(handler(), nullptr);
}

// Names each test after its row, as in WinBoat, instead of a bare index. gtest needs these names
// to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Games, PersistentHandlerTest, ::testing::ValuesIn(kHandlers),
                         [](const ::testing::TestParamInfo<HandlerCase>& param) { return std::string(param.param.name); });

// The arguments are the count, the points per scene and the last count. 9 is a multiple of 3 below
// 12, so it ends a scene; 12 is a multiple too, but wins the game instead. 0 is refused although
// it divides evenly.
TEST(EndsSceneTest, OnlyMultiplesBeforeTheLastCount) {
  EXPECT_TRUE(EndsScene(3, 3, 12));
  EXPECT_TRUE(EndsScene(9, 3, 12));
  EXPECT_FALSE(EndsScene(12, 3, 12));
  EXPECT_FALSE(EndsScene(15, 3, 12));
  EXPECT_FALSE(EndsScene(4, 3, 12));
  EXPECT_FALSE(EndsScene(0, 3, 12));
  EXPECT_TRUE(EndsScene(4, 1, 5));
  EXPECT_FALSE(EndsScene(5, 1, 5));
}

// ---------------------------------------------------------------- the last point, in every game

struct LastPointCase {
  const char* name;
  int scene;
  Template (*kept)();  ///< the handler the menu makes and keeps across scenes (none: the scene's own)
  // Hides the handler's type, so one table can hold handlers that are reached through different
  // classes.
  void (*addPoint)();
  int last;
};
std::ostream& operator<<(std::ostream& out, const LastPointCase& c) { return out << c.name; }

template <class Handler>
void AddPointTo() {
  // Found anew for each point, so no pointer is held across a scene load. A failed ASSERT leaves
  // only this function, and the calling test runs on.
  Handler* h = SceneObject::FindFirst<Handler>();
  ASSERT_NE(h, nullptr) << "no handler";
  h->AddPoints();
}

// The first five rows bring a handler template to be kept across scenes; the other nine pass null
// and use the handler their own scene builds.
const LastPointCase kLastPoints[] = {
    {"WinBoat", 3, Scenes::WinBoatHandlerTemplate, AddPointTo<PersistentWinHandler>, WinBoat::kLastCount},
    {"WinBoatShape", 81, Scenes::WinShapeTemplate, AddPointTo<PersistentWinHandler>, WinBoatShape::kLastCount},
    {"WinScript", 13, Scenes::WinScriptHandlerTemplate, AddPointTo<PersistentWinHandler>, WinScript::kLastCount},
    {"WinFeeding", 63, Scenes::WinFeedingTemplate, AddPointTo<PersistentWinHandler>, WinFeeding::kLastCount},
    {"WinJigsaw", 39, Scenes::WinJigsawHandlerTemplate, AddPointTo<PersistentWinHandler>, WinJigsaw::kLastPoint},
    {"WinBaby", 78, nullptr, AddPointTo<StagedHandler>, 9},
    {"WinTractor", 94, nullptr, AddPointTo<StagedHandler>, 15},
    {"WinFruit", 98, nullptr, AddPointTo<StagedHandler>, 15},
    {"WinToy", 102, nullptr, AddPointTo<StagedHandler>, 6},
    {"WinNumber", 107, nullptr, AddPointTo<StagedHandler>, WinNumber::kLastPoint},
    {"WinColoredToys", 111, nullptr, AddPointTo<StagedHandler>, WinColoredToys::kLastPoint},
    {"WinCooking", 124, nullptr, AddPointTo<StagedHandler>, WinCooking::kLastPoint},
    {"WinPickUp", 127, nullptr, AddPointTo<StagedHandler>, WinPickUp::kLastPoint},
    {"WinCardMatch", 115, nullptr, AddPointTo<WinCardMatch>, 12},
};

class LastPointTest : public ::testing::TestWithParam<LastPointCase> {
 protected:
  void SetUp() override {
    const LastPointCase& c = GetParam();
    if (c.kept) {
      Testing::StartGameScene(w, c.scene, c.kept());
    } else {
      Scenes::RegisterAll(w.engine);
      w.engine.Boot(c.scene);
      Testing::AddVoices();
      w.Frames(1);
    }
    w.Run(5);  // the first pieces are in
  }
  bool EggShown() {
    bool shown = false;
    // Keeps a hit once found, so another object of that name cannot undo it. activeInTree also
    // rules out an egg whose parent is hidden.
    w.engine.Visit([&](SceneObject& o) { shown = shown || (o.name == "PecahTelur" && o.activeInTree()); }, true);
    return shown;
  }
  /// What a child would notice: scene loads, bursts, praise and the egg coming.
  std::vector<size_t> Noticed() const {
    return {w.Events("scene").size(), w.Events("particles").size(), w.Times("sound", "object", "Great(Clone)").size(),
            w.Times("active", "object", "PecahTelur").size()};
  }
  World w;
};

TEST_P(LastPointTest, TheLastPointShowsTheEggOnceAndALaterPointChangesNothing) {
  const LastPointCase& c = GetParam();
  // Gives all points but the last, half a second apart; WinToy, with a last count of 6, gets five
  // here.
  for (int k = 1; k < c.last; ++k) {
    c.addPoint();
    w.Run(0.5);
  }
  w.Run(8);  // every step and load of those points is done
  EXPECT_FALSE(EggShown()) << "the egg before the last point";
  c.addPoint();
  w.Run(8);
  ASSERT_TRUE(EggShown());
  // The counts are taken after the celebration has run, so any difference later comes from the
  // extra point alone.
  const std::vector<size_t> before = Noticed();
  c.addPoint();
  w.Run(8);
  EXPECT_TRUE(EggShown());
  EXPECT_EQ(Noticed(), before) << "loads, bursts, praise, egg";
  EXPECT_TRUE(w.Logged("Poin = " + std::to_string(c.last + 1), "info")) << "it still counts";
}

INSTANTIATE_TEST_SUITE_P(Games, LastPointTest, ::testing::ValuesIn(kLastPoints),
                         [](const ::testing::TestParamInfo<LastPointCase>& row) { return std::string(row.param.name); });

}  // namespace
