// SPDX-License-Identifier: GPL-3.0-or-later
// The shapes game: a boat sails in with its animal, shapes bounce into their outlines keeping their own
// colours, the animal answers, and the fountain follows the count.
#include <gtest/gtest.h>

#include <set>

#include "minigames/handlers/win_boat_shape.h"
#include "minigames/pieces/shape_system.h"
#include "platform/core/animation.h"
#include "scenes/builders.h"
#include "game_scene.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// Plays the shape scenes on simulated time and checks what the player would see and hear. Start
// boots a scene together with the win template; the tests then advance the clock with Run, drag
// shapes or add points directly, and read positions, draw orders and recorded events. The lookups
// search the live scene, so they find nothing useful before Start. A separate test builds scenes
// 81 to 91, each in its own World, and compares their contents.
class ShapesTest : public ::testing::Test {
 protected:
  void Start(int index = 81) { StartGameScene(w, index, Scenes::WinShapeTemplate()); }
  std::vector<ShapeSystem*> Shapes() { return SceneObject::FindAll<ShapeSystem>(); }
  // Finds the handler by its object's name on each call and gives null if that object or its
  // component is absent.
  WinBoatShape* handler() {
    SceneObject* h = SceneObject::FindByName("WinShape(Clone)");
    return h ? h->Get<WinBoatShape>() : nullptr;
  }
  World w;
};

TEST_F(ShapesTest, TheBoatSailsInHonkingAndEveryShapeSparklesWhenItArrives) {
  Start();
  ASSERT_EQ(Shapes().size(), 3u);
  w.Run(4.1);
  EXPECT_NEAR(SceneObject::FindByName("Sail Group")->transform.localPosition.x, 0, 1e-4);
  auto honk = w.Times("sound", "object", "Boat");
  ASSERT_EQ(honk.size(), 3u);  // every shape honks the same boat
  EXPECT_NEAR(honk[0], 1.0, 0.03);
  EXPECT_EQ(w.Times("particles", "object", "Stars").size(), 3u);
  for (ShapeSystem* s : Shapes()) {
    EXPECT_EQ(Piece::SpriteOf(s->owner())->sortingOrder, 8);
    EXPECT_EQ(Piece::TrailOf(s->owner())->sortingOrder, 8);
  }
}

TEST_F(ShapesTest, WithoutABoatTheStartWarnsAndTheHonkIsSkipped) {
  Scenes::RegisterAll(w.engine);
  w.AddScene(200, "No boat", [] {
    // The boat is renamed while the scene is being built, before any piece can look for it. The
    // object is still there under its new name, so its silence shows that the honk depends on
    // finding "Boat". Each of the three shapes logs both messages, hence the counts of 3.
    Scenes::BuildShape(81);
    SceneObject::FindByName("Boat")->name = "Hull";
  });
  w.engine.Boot(200);
  w.Run(1.1);
  EXPECT_EQ(w.CountLogs("[ShapeSystem] Boat tidak ditemukan di scene!"), 3);
  EXPECT_EQ(w.CountLogs("[ShapeSystem] Boat atau AudioSource tidak ada, klakson dilewati."), 3);
  EXPECT_TRUE(w.Times("sound", "object", "Hull").empty());
}

TEST_F(ShapesTest, FittedShapeBouncesInAndTheAnimalAnswersTwoSecondsLater) {
  Start();
  w.Run(4.1);
  ShapeSystem* s = Shapes()[1];
  Vec3 target = s->correctForm->transform.position();
  // Dropped about 0.64 units from the outline's centre, which still counts as a fit. The finished
  // flag, the disabled collider, the lower draw orders and the point are all checked before time
  // moves on, so they must be set by the drop itself and not at the end of the bounce.
  w.Drag(s->transform().position(), target + Vec3{0.5f, -0.4f, 0});
  const double dropped = w.engine.time();
  EXPECT_TRUE(s->finish);
  EXPECT_FALSE(Piece::ColliderOf(s->owner())->enabled);
  EXPECT_EQ(Piece::SpriteOf(s->owner())->sortingOrder, 5);
  EXPECT_EQ(Piece::TrailOf(s->owner())->sortingOrder, 4);
  EXPECT_EQ(SceneObject::FindByName("Stars")->transform.position(), target);
  EXPECT_EQ(w.Times("sound", "object", "Pop").size(), 1u);
  EXPECT_EQ(handler()->points(), 1);
  w.Run(0.6);
  EXPECT_NEAR(s->transform().position().x, target.x, 1e-4);
  EXPECT_NEAR(s->transform().position().y, target.y, 1e-4);
  // Together with the 0.6 s above this reaches 2.2 s after the drop, just past the answer expected
  // at 2.0 s.
  w.Run(1.6);
  auto answer = w.Times("sound", "object", "Animal");
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_NEAR(answer[0] - dropped, 2.0, 0.03);
}

TEST_F(ShapesTest, FountainFollowsTheCountAndTheAnimalJumpsAtEachThird) {
  Start();
  WinBoatShape* h = handler();
  SceneObject* fountain = SceneObject::FindByName("Fountain");
  // The fountain's local height after the first, second and third count. Each Run lasts 1.05 s so
  // that one move has ended before the next count starts another.
  for (float y : {0.6f, -0.1f, -1.0f}) {
    h->AddPoints();
    w.Run(1.05);
    EXPECT_NEAR(fountain->transform.localPosition.y, y, 1e-4) << h->points();
  }
  EXPECT_EQ(w.Times("trigger", "object", "Animal").size(), 1u);
  w.Run(0.8);
  EXPECT_LT(SceneObject::FindByName("Sail Group")->transform.position().x, -2);  // sailing off
  w.Run(1.3);  // the next scene, where count 4 raises its fountain again
  ASSERT_EQ(w.Events("scene").size(), 2u);
  // The same handler pointer is used after the scene change, so the handler and its count must
  // outlive the scene. The fountain belongs to the scene and has to be looked up again.
  h->AddPoints();
  w.Run(1.05);
  EXPECT_NEAR(SceneObject::FindByName("Fountain")->transform.localPosition.y, 0.6f, 1e-4);
}

TEST_F(ShapesTest, WithoutAFountainTheLastCountCelebratesButShowsNoEgg) {
  Start();
  WinBoatShape* h = handler();
  // Nine counts here and three after the renaming make twelve, the last count. Renaming the
  // fountain just before those three means the final step cannot find it: the error is logged and
  // the win still comes, but PecahTelur is never activated.
  for (int k = 0; k < 9; ++k) h->AddPoints();
  w.Run(3.1);
  SceneObject::FindByName("Fountain")->name = "Pond";
  for (int k = 0; k < 3; ++k) h->AddPoints();
  w.Run(6);
  EXPECT_TRUE(w.Logged("WinBoatShape: 'Fountain' not found; the fountain stays where it is.", "error"));
  EXPECT_TRUE(w.Logged("WIN"));
  EXPECT_TRUE(w.Times("active", "object", "PecahTelur").empty());
}

// Every scene: the boat with its animal, the fountain, three different shapes away from their outlines,
// and a mix of shapes and colours no other scene has.
TEST(ShapeScenesTest, EachSceneCarriesItsOwnMixOfThreeShapes) {
  // A set of sets ignores the order of the shapes, and two scenes with the same mix would merge
  // into one entry, leaving fewer than 11 at the end.
  std::set<std::set<std::string>> mixes;
  for (int i = 81; i <= 91; ++i) {
    SCOPED_TRACE("scene " + std::to_string(i));
    // Declared inside the loop so that each scene starts from a new World and nothing carries over
    // from the one before.
    World w;
    Testing::StartGameScene(w, i, Scenes::WinShapeTemplate());
    SceneObject* sail = SceneObject::FindByName("Sail Group");
    ASSERT_NE(sail, nullptr);
    ASSERT_NE(SceneObject::FindByName("Fountain"), nullptr);
    SceneObject* animal = SceneObject::FindByName("Animal");
    ASSERT_NE(animal, nullptr);
    EXPECT_NE(animal->Get<AudioSource>(), nullptr);
    EXPECT_TRUE(animal->Get<AnimationController>()->motions.count("Jump"));
    auto shapes = SceneObject::FindAll<ShapeSystem>();
    ASSERT_EQ(shapes.size(), 3u);
    std::set<std::string> pictures;
    std::set<std::string> mix;
    for (ShapeSystem* s : shapes) {
      ASSERT_TRUE(s->correctForm);
      EXPECT_EQ(s->owner().parent(), sail);
      EXPECT_EQ(s->correctForm->parent(), sail);
      EXPECT_EQ(s->Animal.Get(), animal);
      const std::string picture = Piece::SpriteOf(s->owner())->sprite->picture;
      EXPECT_EQ(Piece::SpriteOf(*s->correctForm)->sprite->picture, picture);
      // A shape that began within tolerance of its outline would already fit without being
      // dragged.
      EXPECT_FALSE(Piece::WithinTolerance(s->transform(), s->correctForm->transform, ShapeSystem::kTolerance));
      pictures.insert(picture);
      const Color c = Piece::SpriteOf(s->owner())->color;
      // The key joins the picture with its red, green and blue values, so two scenes may share the
      // same three shapes as long as a colour differs. Alpha is not part of the key.
      mix.insert(picture + " " + std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b));
    }
    EXPECT_EQ(pictures.size(), 3u);
    mixes.insert(mix);
  }
  EXPECT_EQ(mixes.size(), 11u);
}

}  // namespace
