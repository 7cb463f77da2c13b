// SPDX-License-Identifier: GPL-3.0-or-later
// The whole collection played by the autoplayer in one run, every built menu entry in turn: each game
// reaches its end (the egg, the fruit game's game over, a gallery's last picture), twice round, and the menu
// is back to its own objects each time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/autoplay.h"
#include "platform/core/input.h"
#include "scenes/catalogue.h"
#include "stickers/egg_button.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

struct CollectionRun {
  std::uint64_t seed;
  bool tapMode;  ///< pieces carried by two taps instead of dragged
};

class AutoplayCollectionTest : public ::testing::TestWithParam<CollectionRun> {};

TEST_P(AutoplayCollectionTest, EveryBuiltEntryReachesItsEnd) {
  World w;
  Random::Seed(GetParam().seed);
  Input::SetTapMode(GetParam().tapMode);
  Scenes::RegisterAll(w.engine);
  Headless::Autoplayer player(w.engine, "");
  std::vector<std::string> entries;    // read from the menu the first time it shows
  std::vector<std::string> over;       // the entry of each game over, in order
  std::vector<int> menuObjects;        // live objects each time a menu entry is pressed
  player.onMenu = [&](int) {
    if (entries.empty()) entries = Headless::BuiltEntries();
    menuObjects.push_back(w.engine.objectCount());
  };
  int eggGames = 0;
  player.onGameOver = [&](const std::string& entry, int) {
    over.push_back(entry);
    for (EggButton* egg : SceneObject::FindAll<EggButton>()) eggGames += egg->enabledInTree() ? 1 : 0;
  };
  w.engine.AddFrameStartHook([&] { player.Step(); });
  w.engine.Boot(0);

  // Two rounds; every game takes well under five minutes of game time.
  while (w.engine.time() < 300.0 * 80 && (entries.empty() || menuObjects.size() <= 2 * entries.size())) w.Frames(1);
  ASSERT_FALSE(entries.empty()) << "the menu never showed";
  ASSERT_GE(entries.size(), 17u);
  std::vector<std::string> twice = entries;
  twice.insert(twice.end(), entries.begin(), entries.end());
  ASSERT_EQ(over, twice) << "a game did not reach its end, or the menu was not back after it";

  // A game may leave single instances that live on (the fruit game's sound player) after its first visit,
  // never more: from the second round on, the menu is back to the same objects every time.
  const int settled = menuObjects[entries.size()];
  for (size_t i = 0; i < menuObjects.size(); ++i) {
    if (i < entries.size()) {
      EXPECT_LE(menuObjects[i], settled) << "menu " << i;
    } else {
      EXPECT_EQ(menuObjects[i], settled) << "objects left over from a game, menu " << i;
    }
  }

  // Each game that ended at an egg cracked exactly one; the others ended at a gallery's last picture.
  EXPECT_EQ(w.Times("event", "name", "level_end").size(), static_cast<size_t>(eggGames));
  EXPECT_GE(eggGames, 2 * 14);

  // Every game keeps its pieces in tap mode: each is carried by taps there, never dragged.
  int carried = 0, dragged = 0;
  for (auto& e : w.Events("log")) {
    carried += e.Text("text").starts_with("autoplay: carry ") ? 1 : 0;
    dragged += e.Text("text").starts_with("autoplay: drag ") ? 1 : 0;
  }
  EXPECT_GT(GetParam().tapMode ? carried : dragged, 100);
  EXPECT_EQ(GetParam().tapMode ? dragged : carried, 0);

  // The test world has no voice files, so a language pack can fail to load; that is not a game's fault.
  for (auto& e : w.Events("log"))
    if (e.Text("text") != "Gagal mendownload semua aset.") {
      EXPECT_NE(e.Text("level"), "error") << e.Text("text");
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayCollectionTest,
                         ::testing::Values(CollectionRun{1, false}, CollectionRun{7, false}, CollectionRun{3, true}),
                         [](const ::testing::TestParamInfo<CollectionRun>& param) {
                           return "seed" + std::to_string(param.param.seed) + (param.param.tapMode ? "Taps" : "");
                         });

}  // namespace
