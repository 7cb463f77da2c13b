// SPDX-License-Identifier: GPL-3.0-or-later
// The drag-and-drop game: an animal on its shadow says its name, makes its sound and jumps with its shadow.
#include <gtest/gtest.h>

#include <set>

#include "minigames/handlers/win_script.h"
#include "minigames/pieces/move_system.h"
#include "scenes/builders.h"
#include "game_scene.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// Starts built animal scenes in a test world and checks both how a released animal behaves and how
// the scenes are laid out. A drag ends in the animal's release, which compares its place with
// correctForm; a hit sets finish, gives the handler a point and starts a timeline of name, call
// and jump. The times are measured from the moment of the drop, so that moment is read before the
// world runs on.
TEST(DragAndDropTest, PlacedAnimalSaysItsNameThenItsSoundThenJumpsWithItsShadow) {
  World w;
  StartGameScene(w, 13, Scenes::WinScriptHandlerTemplate());
  w.Run(1);
  MoveSystem* cow = SceneObject::FindByName("Cow")->Get<MoveSystem>();
  ASSERT_NE(cow, nullptr);
  Vec3 target = cow->correctForm->transform.position();
  // An offset of 0.6 on both axes still counts as on the shadow.
  w.Drag(cow->transform().position(), target + Vec3{-0.6f, 0.6f, 0});
  const double dropped = w.engine.time();
  ASSERT_TRUE(cow->finish);
  EXPECT_EQ(Piece::SpriteOf(cow->owner())->sortingOrder, 4);
  EXPECT_EQ(SceneObject::FindByName("WinScriptHandler(Clone)")->Get<WinScript>()->points(), 1);
  // Covers the whole timeline: the name at once, the call at 1.5 s, and the two jump triggers
  // together at 2.0 s.
  w.Run(2.2);
  auto name = w.Times("sound", "clip", "voice/en/animal_cow");
  ASSERT_EQ(name.size(), 1u);
  EXPECT_NEAR(name[0] - dropped, 0, 0.02);
  auto call = w.Times("sound", "clip", "voice/en/call_cow");
  ASSERT_EQ(call.size(), 1u);
  EXPECT_NEAR(call[0] - dropped, 1.5, 0.03);
  auto jump = w.Times("trigger", "trigger", "Jump");
  auto shadow = w.Times("trigger", "trigger", "Shadow");
  ASSERT_EQ(jump.size(), 1u);
  ASSERT_EQ(shadow.size(), 1u);
  EXPECT_NEAR(jump[0] - dropped, 2.0, 0.03);
  EXPECT_NEAR(shadow[0] - dropped, 2.0, 0.03);
}

TEST(DragAndDropTest, MissingTargetLeavesTheAnimalWhereItWasLetGo) {
  World w;
  StartGameScene(w, 13, Scenes::WinScriptHandlerTemplate());
  MoveSystem* pig = SceneObject::FindByName("Pig")->Get<MoveSystem>();
  pig->correctForm = nullptr;
  pig->transform().localPosition = {1, 1, 0};
  pig->OnRelease();
  // Gives a move back home or the sound of a wrong drop time to show; without a target neither may
  // happen.
  w.Run(1.5);
  EXPECT_FALSE(pig->finish);
  EXPECT_EQ(pig->transform().localPosition, (Vec3{1, 1, 0}));
  EXPECT_TRUE(w.Times("sound", "object", "Oo").empty());
}

// Each scene holds three different animals of its group's habitat, away from their shadows.
TEST(DragAndDropTest, ScenesHoldThreeAnimalsOfTheirGroupsHabitat) {
  struct Group {
    int first, last;
    const char* backdrop;
  };
  for (Group g : {Group{17, 22, "shape:meadow"}, Group{23, 28, "shape:savanna"}, Group{29, 34, "shape:underwater"}}) {
    for (int i = g.first; i <= g.last; ++i) {
      SCOPED_TRACE("scene " + std::to_string(i));
      // A new world for each scene, so that FindAll counts the animals of this scene alone.
      World w;
      StartGameScene(w, i, Scenes::WinScriptHandlerTemplate());
      EXPECT_EQ(SceneObject::FindByName("Background")->Get<Sprite>()->sprite->picture, g.backdrop);
      auto animals = SceneObject::FindAll<MoveSystem>();
      ASSERT_EQ(animals.size(), 3u);
      std::set<std::string> names;
      for (MoveSystem* a : animals) {
        names.insert(a->owner().name);
        ASSERT_TRUE(a->correctForm);
        EXPECT_EQ(a->AnimalShadow, a->correctForm);
        // An animal that began within tolerance of its shadow would already be in its place, with
        // nothing left to solve.
        EXPECT_FALSE(Piece::WithinTolerance(a->transform(), a->correctForm->transform, MoveSystem::kTolerance));
        // The clip number is an index into the animal table, so a wrong number would pair the
        // piece with another animal's name.
        EXPECT_EQ(Scenes::Animals()[static_cast<size_t>(a->AnimalNameClipNumber)].name, a->owner().name);
      }
      EXPECT_EQ(names.size(), 3u);
    }
  }
}

}  // namespace
