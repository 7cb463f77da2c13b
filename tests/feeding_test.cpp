// SPDX-License-Identifier: GPL-3.0-or-later
// The feeding game: the food carried to the thought or the plate, the bubble clearing, the handler leading
// through the sea, africa, farm and air groups to the celebration and the egg.
#include <gtest/gtest.h>

#include "minigames/handlers/win_feeding.h"
#include "minigames/pieces/draggable.h"
#include "minigames/pieces/feeding_system.h"
#include "platform/core/animation.h"
#include "platform/core/scene.h"
#include "scenes/builders.h"
#include "scenes/catalogue.h"
#include "test_world.h"
#include "voice/localized_audio_changer.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// Each test starts the world in a catalogue scene, places the praise voice and the points handler
// in it, then drops the food or gives points directly. Simulated time is advanced in short runs
// that stop just before and just after an expected moment, and the recorded trace shows what
// happened in between. Drop tests follow the food, its sprite and the thought bubble, while
// handler tests follow the delayed animal reaction, scene load and celebration. Start must run
// before the lookup helpers, because they search the current scene by name.
class FeedingTest : public ::testing::Test {
 protected:
  // A feeding scene of the real catalogue, the game's handler from the menu's template, the praise voice.
  void Start(int scene = 63) {
    // The order matters: the catalogue must be registered before a scene index can be booted, and
    // the voice and handler are created afterwards, inside the booted scene. Both are then kept
    // across scenes, because the later tests load other scenes and still expect points and praise
    // to work.
    Scenes::RegisterAll(w.engine);
    w.engine.Boot(scene);
    SceneObject& great = w.engine.CreateObject("Great(Clone)");
    great.Add<AudioSource>();
    great.Add<LocalizedAudioChanger>()->clips = {"praise_0", "praise_1", "praise_2", "praise_3"};
    KeepAcrossScenes(&great);
    KeepAcrossScenes(Instantiate(Scenes::WinFeedingTemplate()));
    w.Frames(1);
  }
  // Looks the food up afresh on each call, so after a scene load it gives the new scene's food.
  // The lookup is not checked for null, so a feeding scene must be present.
  FeedingSystem* food() { return SceneObject::FindByName("Banana")->Get<FeedingSystem>(); }
  // Returns null when the handler object is gone, which lets a test assert that it survived the
  // loads.
  WinFeeding* handler() {
    SceneObject* h = SceneObject::FindByName("WinFeeding(Clone)");
    return h ? h->Get<WinFeeding>() : nullptr;
  }
  Vec3 At(const char* name) { return SceneObject::FindByName(name)->transform.position(); }
  bool SpriteShown(const char* name) { return SceneObject::FindByName(name)->Get<Sprite>()->enabled; }
  void ExpectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
  }
  // Counts the scene events since the trace was last cleared, so tests compare it with a value
  // taken beforehand.
  int Loads() { return static_cast<int>(w.Events("scene").size()); }

  World w;
};

struct DropCase {
  const char* name;
  const char* area;  ///< where the food is let go
};
class FeedingDropTest : public FeedingTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(FeedingDropTest, FoodBouncesToTheThoughtThenTheBubbleClearsAndItGlidesOntoThePlate) {
  Start();
  FeedingSystem* f = food();
  // Both targets are read before the drag, so the later checks compare against where they stood at
  // the start.
  Vec3 thought = At("sBanana"), plate = At("Plate");
  // The food is let go 0.5 right of and 0.4 below the centre: a near drop must count, and the food
  // must still end exactly on the thought.
  w.Drag(f->transform().position(), At(GetParam().area) + Vec3{0.5f, -0.4f, 0});
  const double dropped = w.engine.time();
  EXPECT_TRUE(f->finish);
  EXPECT_EQ(handler()->points(), 1);
  EXPECT_EQ(w.Times("sound", "object", "Pop").size(), 1u);
  EXPECT_EQ(w.Times("particles", "object", "Stars").size(), 1u);
  ExpectNear(At("Stars"), thought);
  EXPECT_FALSE(Piece::ColliderOf(f->owner())->enabled);
  // The trail sits one order below the food, 8 against 9, so it is drawn behind it.
  EXPECT_EQ(Piece::SpriteOf(f->owner())->sortingOrder, 9);
  EXPECT_EQ(Piece::TrailOf(f->owner())->sortingOrder, 8);

  w.Run(0.9);  // bounced onto the thought, which still shows
  ExpectNear(f->transform().position(), thought);
  EXPECT_TRUE(SpriteShown("ThinkBubble"));
  // 0.9 + 0.15 = 1.05 s after the drop, just past the clearing expected at 1.0 s.
  w.Run(0.15);
  EXPECT_FALSE(SpriteShown("ThinkBubble"));
  EXPECT_FALSE(SpriteShown("sBanana"));
  auto poof = w.Times("particles", "object", "PoofExplosionStars");
  ASSERT_EQ(poof.size(), 1u);
  EXPECT_NEAR(poof[0] - dropped, 1.0, 0.03);
  // The count is cumulative: one pop at the drop and a second when the bubble clears.
  EXPECT_EQ(w.Times("sound", "object", "Pop").size(), 2u);
  EXPECT_FALSE(Piece::TrailOf(f->owner())->enabled);
  w.Run(0.4);  // the glide to the plate starts at 1.5 s
  ExpectNear(f->transform().position(), thought);
  // 1.05 + 0.4 + 0.6 = 2.05 s after the drop, by when the glide that began at 1.5 s has ended.
  w.Run(0.6);
  ExpectNear(f->transform().position(), plate);
}
// Both areas must give the same sequence: even food let go on the plate visits the thought first.
INSTANTIATE_TEST_SUITE_P(Areas, FeedingDropTest,
                         ::testing::Values(DropCase{"OnItsThought", "sBanana"}, DropCase{"OnThePlate", "Plate"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(FeedingTest, WrongDropShakesTintsAndBouncesBackWhiteWithoutAPoint) {
  Start();
  FeedingSystem* f = food();
  const Vec3 home = f->resetPosition;
  w.Drag(f->transform().position(), {7, 4, 0});
  auto* sprite = Piece::SpriteOf(f->owner());
  EXPECT_FALSE(f->finish);
  EXPECT_EQ(w.Times("trigger", "trigger", "FalseShake").size(), 1u);
  EXPECT_EQ(w.Times("sound", "object", "Oo").size(), 1u);
  EXPECT_EQ(sprite->color, Piece::kWrongTint);
  EXPECT_EQ(sprite->sortingOrder, 9);
  EXPECT_EQ(Piece::TrailOf(f->owner())->sortingOrder, 8);
  // The checks at 0.45 s and 0.55 s bracket the end of the tint, and by 1.05 s the food is home
  // with its collider on, ready for another try.
  w.Run(0.45);
  EXPECT_EQ(sprite->color, Piece::kWrongTint);
  w.Run(0.1);
  EXPECT_EQ(sprite->color, Color::White());
  w.Run(0.5);
  ExpectNear(f->transform().localPosition, home);
  EXPECT_TRUE(Piece::ColliderOf(f->owner())->enabled);
  EXPECT_EQ(handler()->points(), 0);
}

TEST_F(FeedingTest, WithoutItsPlateEveryReleaseIsAnErrorAndTheFoodStaysPut) {
  Start();
  FeedingSystem* f = food();
  f->Plate = nullptr;
  // The food is put right on its thought, so the missing plate is the only reason left to refuse
  // it.
  f->transform().localPosition = SceneObject::FindByName("sBanana")->transform.localPosition;
  f->OnRelease();
  EXPECT_TRUE(w.Logged("Banana: correctForm atau Plate belum di-assign!", "error"));
  EXPECT_FALSE(f->finish);
  // The wrong-drop sound stays silent: a missing reference is not treated as the player's mistake.
  EXPECT_EQ(w.Times("sound", "object", "Oo").size(), 0u);
}

TEST_F(FeedingTest, AFoodWhoseSilhouetteIsGoneStillEndsOnThePlate) {
  Start();
  // Renaming defeats a lookup by name while the object itself stays alive. From here on the test
  // must not ask for "sBanana" either.
  SceneObject::FindByName("sBanana")->name = "thought";
  FeedingSystem* f = food();
  w.Drag(f->transform().position(), At("Plate"));
  w.Run(2.2);
  EXPECT_FALSE(SpriteShown("ThinkBubble"));
  ExpectNear(f->transform().position(), At("Plate"));
}

TEST_F(FeedingTest, EachPointLeadsToTheNextGroupSeaAfricaFarmAir) {
  Start(63);
  const WinFeeding::Group groups[] = {WinFeeding::kSea, WinFeeding::kAfrica, WinFeeding::kFarm, WinFeeding::kAir};
  for (const WinFeeding::Group& g : groups) {
    SCOPED_TRACE(g.first);
    w.Run(1);
    const std::string animal = SceneObject::FindByName("Origin")->name;
    const int before = Loads();
    handler()->AddPoints();
    const double at = w.engine.time();
    // The runs add up to 1.95, 2.05, 4.95 and 5.05 s after the point, bracketing the reaction at 2
    // s and the load at 5 s.
    w.Run(1.95);
    EXPECT_EQ(w.Times("trigger", "object", "Origin").size(), 0u);
    w.Run(0.1);  // at 2 s: the animal's sound on the food, its jump, its shadow's
    EXPECT_EQ(w.Times("trigger", "trigger", "Jump").size(), 1u);
    EXPECT_EQ(w.Times("trigger", "trigger", "Shadow").size(), 1u);
    auto sound = w.Times("sound", "object", "Banana");
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_NEAR(sound[0] - at, 2.0, 0.03);
    w.Run(2.9);
    EXPECT_EQ(Loads(), before);
    w.Run(0.1);
    auto scenes = w.Events("scene");
    ASSERT_EQ(Loads(), before + 1);
    EXPECT_NEAR(scenes.back().t - at, 5.0, 0.03);
    int index = std::stoi(scenes.back().Text("index"));
    EXPECT_GE(index, g.first);
    EXPECT_LE(index, g.last);
    // Starts the next group with an empty trace, so "exactly one" jump, shadow and sound holds for
    // each group separately.
    Trace::Clear();
  }
}

TEST_F(FeedingTest, FifthPointCelebratesConfettiFirstThenShowsTheEggAndLoadsNothing) {
  Start(74);
  WinFeeding* h = handler();
  // Four points at once use up the four group loads, so the next one is the fifth.
  for (int k = 0; k < 4; ++k) h->AddPoints();
  w.Run(5.5);  // the four loads have happened; the handler lives on
  h = handler();
  ASSERT_NE(h, nullptr);
  // Taken after those loads, so only a load caused by the fifth point could change the count.
  const int before = Loads();
  h->AddPoints();
  const double at = w.engine.time();
  w.Run(4.95);
  EXPECT_EQ(w.Times("particles", "object", "Win").size(), 0u);
  w.Run(0.1);
  const auto& all = Trace::Events();
  auto confetti =
      std::find_if(all.begin(), all.end(), [](auto& e) { return e.kind == "particles" && e.Text("object") == "Win"; });
  auto praise = std::find_if(all.begin(), all.end(),
                             [](auto& e) { return e.kind == "sound" && e.Text("object") == "Great(Clone)"; });
  ASSERT_NE(confetti, all.end());
  ASSERT_NE(praise, all.end());
  EXPECT_NEAR(confetti->t - at, 5.0, 0.03);
  // Both events may carry the same time, so their order is compared by position in the trace.
  EXPECT_LT(confetti - all.begin(), praise - all.begin());
  EXPECT_TRUE(w.Logged("WIN"));
  SceneObject* egg = h->PecahTelur.Get();
  ASSERT_NE(egg, nullptr);
  // At 5.05 s the egg exists but is still hidden; it must show within the next second.
  EXPECT_FALSE(egg->active());
  w.Run(1);
  EXPECT_TRUE(egg->active());
  w.Run(7);
  EXPECT_EQ(Loads(), before);  // a point after the egg: the handlers' table in win_handler_core_test.cpp
}

TEST_F(FeedingTest, WithoutThePraiseVoiceTheConfettiStillPlaysButNoWinIsLogged) {
  Start(74);
  Destroy(SceneObject::FindByName("Great(Clone)"));
  w.Frames(1);
  // All five points are given together, so 6.2 s covers the celebration at 5 s and the egg after
  // it.
  for (int k = 0; k < 5; ++k) handler()->AddPoints();
  w.Run(6.2);
  EXPECT_EQ(w.Times("particles", "object", "Win").size(), 1u);
  EXPECT_FALSE(w.Logged("WIN"));
  EXPECT_TRUE(w.Logged("WinFeeding: 'Great(Clone)' with its voice not found; no celebration.", "error"));
  EXPECT_TRUE(handler()->PecahTelur->active());
}

TEST_F(FeedingTest, EveryFeedingSceneHasItsAnimalThoughtPlateAndOneFoodCalledBanana) {
  Scenes::RegisterAll(w.engine);
  for (int i = 63; i <= 76; ++i) {
    SCOPED_TRACE(i);
    w.engine.Boot(i);
    for (const char* name : {"Origin", "ShadowAnimal", "ThinkBubble", "sBanana", "Plate", "PoofExplosionStars", "Stars",
                             "Pop", "Oo", "CloseButton"})
      EXPECT_NE(SceneObject::FindByName(name), nullptr) << name;
    auto foods = SceneObject::FindAll<FeedingSystem>();
    ASSERT_EQ(foods.size(), 1u);
    FeedingSystem* f = foods[0];
    EXPECT_EQ(f->owner().name, "Banana");
    EXPECT_EQ(f->correctForm.Get(), SceneObject::FindByName("sBanana"));
    EXPECT_EQ(f->Plate.Get(), SceneObject::FindByName("Plate"));
    ASSERT_NE(f->AnimalSound, nullptr);
    // It starts well away from both areas, so only a real drag feeds the animal.
    for (const char* area : {"sBanana", "Plate"}) {
      Vec3 d = f->transform().localPosition - SceneObject::FindByName(area)->transform.localPosition;
      // Distance on one axis is enough: an offset of (2, 0.3) passes, while (1, 1) fails.
      EXPECT_TRUE(std::fabs(d.x) > 1.2f || std::fabs(d.y) > 1.2f) << area;
    }
    EXPECT_NE(SceneObject::FindByName("Origin")->Get<AnimationController>(), nullptr);
    EXPECT_NE(SceneObject::FindByName("ShadowAnimal")->Get<AnimationController>(), nullptr);
  }
  // Checked once after the loop, since the test never clears the trace between the 14 scenes.
  EXPECT_FALSE(w.Logged("BuildFeeding", "error"));
}

}  // namespace
