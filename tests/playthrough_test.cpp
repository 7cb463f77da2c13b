// SPDX-License-Identifier: GPL-3.0-or-later
// A whole duck-boat game as a child plays it, from launch to the sticker and on to the next scene.
#include <gtest/gtest.h>

#include "minigames/handlers/win_boat.h"
#include "minigames/pieces/boat_system.h"
#include "platform/media/hint.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "scenes/catalogue.h"
#include "corner_world.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;
using Kinnoli::Testing::Corner::Click;

namespace {

// Plays one duck-boat round in a single World through clicks, drags and steps of game time,
// checking scene numbers, trace events and Prefs on the way. Each stage rests on the one before:
// four scenes of three pieces give twelve points, the points bring the egg, tapping the egg stores
// a sticker, and about six seconds later the next game loads. OpenPieces supplies the pieces still
// to be placed at the moment it is called.
std::vector<BoatSystem*> OpenPieces() {
  std::vector<BoatSystem*> out;
  for (BoatSystem* p : SceneObject::FindAll<BoatSystem>())
    if (!p->finish && p->enabledInTree()) out.push_back(p);
  return out;
}

TEST(PlaythroughTest, MenuToDuckBoatToStickerAndOn) {
  World w;
  Random::Seed(5);
  Scenes::RegisterAll(w.engine);
  w.engine.Boot(0);
  w.Run(8);
  ASSERT_EQ(SceneLoader::Active().buildIndex, 1);
  ASSERT_NE(SceneObject::FindByName("Great(Clone)"), nullptr);
  if (SceneObject::FindByName("LocaleDone")) {  // first start: the language panel is open
    Click(w, "LocaleDone");
    EXPECT_EQ(SceneObject::FindByName("LocaleDone"), nullptr);
  }
  Click(w, "PlayDuckBoat");
  ASSERT_GE(SceneLoader::Active().buildIndex, 3);
  ASSERT_LE(SceneLoader::Active().buildIndex, 11);
  EXPECT_EQ(w.Times("event", "name", "PlayDuckBoat").size(), 1u);

  int drops = 0;
  for (int scene = 0; scene < 4; ++scene) {
    w.Run(3.5);  // the boat arrives
    auto pieces = OpenPieces();
    ASSERT_EQ(pieces.size(), 3u) << "scene " << scene;
    for (BoatSystem* p : pieces) {
      w.DragOntoTarget(*p, {}, 20);
      ASSERT_TRUE(p->finish);
      ++drops;
      w.Run(0.5);
    }
    if (scene < 3) {
      // Counted before the wait, so that loads + 1 proves exactly one scene change in these 3 s.
      // The fourth scene skips this block, because the win follows it instead of another load.
      int loads = static_cast<int>(w.Events("scene").size());
      w.Run(3);
      ASSERT_EQ(static_cast<int>(w.Events("scene").size()), loads + 1);
      int index = SceneLoader::Active().buildIndex;
      ASSERT_GE(index, 2);
      ASSERT_LE(index, 10);
    }
  }
  EXPECT_EQ(drops, 12);
  WinBoat* handler = SceneObject::FindByName("WinBoatHandler(Clone)")->Get<WinBoat>();
  EXPECT_EQ(handler->points(), 12);

  w.Run(4);  // celebration at 3 s, egg at 4 s after the twelfth point
  EXPECT_TRUE(w.Logged("WIN"));
  EXPECT_EQ(w.Times("particles", "object", "Win").size(), 1u);
  SceneObject* egg = SceneObject::FindByName("PecahTelur");
  ASSERT_NE(egg, nullptr);
  w.Run(0.5);
  // The egg is showing but untouched, and that alone must not store a sticker.
  EXPECT_EQ(Prefs::GetString("UnlockedStickers"), "");
  auto* hint = egg->Get<PlayHint>();
  ASSERT_NE(hint, nullptr);
  Vec3 at = egg->transform.position();
  w.Press(at);
  w.Frames(2);
  w.Release(at);
  w.Frames(1);
  std::string stored = Prefs::GetString("UnlockedStickers");
  // std::stoi throws on an empty string, so the test has to stop here if nothing was stored.
  ASSERT_FALSE(stored.empty());
  int sticker = std::stoi(stored);
  EXPECT_GE(sticker, 0);
  EXPECT_LT(sticker, 74);
  EXPECT_EQ(w.Times("event", "name", "level_end").size(), 1u);
  double tapped = w.engine.time();
  // The next game's handler has the same name, so a lookup could not tell the two apart; this Ref
  // turns false once the old object is gone.
  Ref<SceneObject> first(SceneObject::FindByName("WinBoatHandler(Clone)"));

  // Leaves 0.2 s beyond the load expected 6 s after the tap.
  w.Run(6.2);
  auto scenes = w.Events("scene");
  EXPECT_NEAR(scenes.back().t - tapped, 6.0, 0.05);
  // The transition ended the handler and went on with a new game of duck boats.
  EXPECT_FALSE(first);
  EXPECT_GE(SceneLoader::Active().buildIndex, 3);
  EXPECT_LE(SceneLoader::Active().buildIndex, 11);
  SceneObject* next = SceneObject::FindByName("WinBoatHandler(Clone)");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Get<WinBoat>()->points(), 0);
  bool anyError = false;
  for (auto& e : w.Events("log")) anyError |= e.Text("level") == "error";
  EXPECT_FALSE(anyError);
}

}  // namespace
