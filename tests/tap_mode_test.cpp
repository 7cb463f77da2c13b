// SPDX-License-Identifier: GPL-3.0-or-later
// Play by tapping: a tap picks a piece up (it lifts and glows), a tap on a place puts it there, with the
// drop test, reactions and points of a drag. Every game played this way end to end is in the collection's
// autoplay test; here is the gesture itself, in the duck-boat game.
#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "minigames/handlers/win_boat.h"
#include "minigames/pieces/boat_system.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "scenes/catalogue.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

class TapModeTest : public ::testing::Test {
 protected:
  explicit TapModeTest(bool tapMode = true) {
    Prefs::SetInt("FirstTime", 0);
    Input::SetTapMode(tapMode);
    Scenes::RegisterAll(w.engine);
    w.engine.Boot(1);
    w.Frames(2);
    SceneObject::FindByName("Menu")->Get<MainMenu>()->PlayDuckBoat();
    w.Run(5);  // the scene is in and its pieces have come to rest
    for (BoatSystem* b : SceneObject::FindAll<BoatSystem>())
      if (b->correctForm && b->enabledInTree() && !piece) piece = b;
  }
  ~TapModeTest() override { Input::SetTapMode(false); }

  void Tap(Vec3 at) {
    w.Press(at);
    w.Frames(3);
    w.Release(at);
    w.Frames(1);
  }
  SceneObject* Glow() const { return piece->owner().FindChild("TapGlow"); }
  int Points() const {
    SceneObject* handler = SceneObject::FindByName("WinBoatHandler(Clone)");
    return handler ? handler->Get<WinBoat>()->points() : -1;
  }

  World w;
  BoatSystem* piece = nullptr;
};

TEST_F(TapModeTest, ATapPicksThePieceUpAndATapOnItsPlacePutsItThereForAPoint) {
  ASSERT_NE(piece, nullptr);
  const Vec3 home = piece->transform().position();
  Tap(home);
  EXPECT_TRUE(piece->moving) << "the tap's release dropped the piece";
  ASSERT_NE(Glow(), nullptr);
  EXPECT_TRUE(Glow()->activeInTree());
  w.Run(1);
  EXPECT_GT(piece->transform().localScale.x, 1.05f) << "a picked-up piece is lifted";
  EXPECT_FALSE(piece->finish);
  EXPECT_TRUE(w.Times("sound", "clip", "sfx/pop").empty());

  Tap(piece->correctForm->transform.position());
  EXPECT_TRUE(piece->finish);
  EXPECT_FALSE(piece->moving);
  EXPECT_EQ(Glow(), nullptr) << "the glow outlived the carry";
  EXPECT_EQ(w.Times("sound", "clip", "sfx/pop").size(), 1u);
  EXPECT_EQ(Points(), 1);
}

TEST_F(TapModeTest, ATapOnAWrongSpotSendsThePieceHomeAsAWrongDropDoes) {
  ASSERT_NE(piece, nullptr);
  const Vec3 home = piece->transform().position();
  const Vec3 target = piece->correctForm->transform.position();
  Tap(home);
  const Vec3 wrong{target.x + 5, target.y + 3.5f, 0};
  Tap(wrong);
  EXPECT_FALSE(piece->moving);
  EXPECT_FALSE(piece->finish);
  EXPECT_EQ(w.Times("sound", "clip", "sfx/oo").size(), 1u);
  w.Run(1.5);
  EXPECT_NEAR(piece->transform().position().x, home.x, 0.05f);
  EXPECT_NEAR(piece->transform().position().y, home.y, 0.05f);
  EXPECT_EQ(Points(), 0);
  // A tap on a button while a piece is carried is that piece's drop, as a drag let go over it would be:
  // the game is not left by accident.
  SceneObject* close = SceneObject::FindByName("CloseButton");
  ASSERT_NE(close, nullptr);
  Tap(home);
  Tap(close->transform.position());
  w.Frames(2);
  ASSERT_NE(SceneLoader::Active().buildIndex, 1) << "the carried piece's drop left the game";
  EXPECT_FALSE(piece->moving);
  EXPECT_EQ(w.Times("sound", "clip", "sfx/oo").size(), 2u);
}

TEST_F(TapModeTest, ADragStillDragsInTapMode) {
  ASSERT_NE(piece, nullptr);
  w.DragOntoTarget(*piece);
  w.Frames(2);
  EXPECT_TRUE(piece->finish);
  EXPECT_EQ(Glow(), nullptr);
  EXPECT_EQ(Points(), 1);
}

class WithoutTapModeTest : public TapModeTest {
 protected:
  WithoutTapModeTest() : TapModeTest(false) {}
};

TEST_F(WithoutTapModeTest, ATapLetsThePieceGoWhereItIs) {
  ASSERT_NE(piece, nullptr);
  Tap(piece->transform().position());
  EXPECT_FALSE(piece->moving);
  EXPECT_EQ(Glow(), nullptr);
}

}  // namespace
