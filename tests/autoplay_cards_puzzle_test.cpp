// SPDX-License-Identifier: GPL-3.0-or-later
// The card-match and puzzle entries played by the autoplayer from launch, for several seeds: one scene of
// the entry's range, every card or piece placed (now and then after a wrong drop), the praise, a sticker.
#include <gtest/gtest.h>

#include "run/autoplay.h"
#include "scenes/catalogue.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

struct EntryCase {
  const char* entry;
  int first, last;     ///< the build indices the menu draws from (-1: the named scene)
  const char* scene;   ///< the scene's name, or its prefix
  const char* points;  ///< the count that ends the scene
};

const EntryCase kEntries[] = {
    {"PlayCardMatchAnimal", 115, 117, "Card Match ", "Poin = 12"},
    {"PlayCardMatchTransport", 118, 120, "Card Match ", "Poin = 12"},
    {"PlayCardMatchFruit", 121, 123, "Card Match ", "Poin = 12"},
    {"PlayPuzzle", -1, -1, "Puzzle", "Poin = 4"},
};

struct PlayCase {
  EntryCase entry;
  std::uint64_t seed;
};
std::ostream& operator<<(std::ostream& out, const PlayCase& c) { return out << c.entry.entry << " " << c.seed; }

class AutoplayCardsAndPuzzleTest : public ::testing::TestWithParam<PlayCase> {};

TEST_P(AutoplayCardsAndPuzzleTest, PlaysTheSceneToTheSticker) {
  const PlayCase c = GetParam();
  World w;
  Random::Seed(c.seed);
  Scenes::RegisterAll(w.engine);
  Headless::Autoplayer player(w.engine, c.entry.entry);
  w.engine.AddFrameStartHook([&] { player.Step(); });
  w.engine.Boot(0);
  while (w.engine.time() < 200 && Prefs::GetString("UnlockedStickers").empty()) w.Frames(1);
  ASSERT_FALSE(Prefs::GetString("UnlockedStickers").empty()) << "no sticker by 200 s";

  auto scenes = w.Events("scene");
  ASSERT_EQ(scenes.size(), 3u);  // splash, menu, the game
  EXPECT_TRUE(scenes[2].Text("name").starts_with(c.entry.scene)) << scenes[2].Text("name");
  const int index = std::stoi(scenes[2].Text("index"));
  EXPECT_GE(index, c.entry.first);
  EXPECT_LE(index, c.entry.last);
  EXPECT_TRUE(w.Logged(c.entry.points));
  EXPECT_EQ(w.CountLogs("WIN"), 1);
  // The test world has no voice files, so a pack the autoplayer picks in the language panel can fail to
  // load; that is the voice packs' business. The games themselves find everything they look for.
  for (auto& e : w.Events("log")) {
    const std::string text = e.Text("text");
    if (text != "Gagal mendownload semua aset.") {
      EXPECT_NE(e.Text("level"), "error") << text;
    }
    if (e.Text("level") == "warning") {
      for (const char* game : {"CardMatch", "Puzzle"}) EXPECT_EQ(text.find(game), std::string::npos) << text;
    }
  }
}

std::vector<PlayCase> Cases() {
  std::vector<PlayCase> out;
  for (const EntryCase& e : kEntries)
    for (std::uint64_t seed : {1, 2, 3, 17}) out.push_back({e, seed});
  return out;
}
INSTANTIATE_TEST_SUITE_P(Entries, AutoplayCardsAndPuzzleTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PlayCase>& param) {
                           return std::string(param.param.entry.entry) + "_seed" + std::to_string(param.param.seed);
                         });

// Over a few games the child gets some cards and pieces wrong first, and then right.
TEST(AutoplayCardsAndPuzzle, SomeFirstTriesGoToAWrongSpot) {
  for (const char* entry : {"PlayCardMatchAnimal", "PlayPuzzle"}) {
    size_t wrong = 0, oo = 0;
    for (std::uint64_t seed : {1, 2, 3}) {
      World w;
      Random::Seed(seed);
      Scenes::RegisterAll(w.engine);
      Headless::Autoplayer player(w.engine, entry);
      w.engine.AddFrameStartHook([&] { player.Step(); });
      w.engine.Boot(0);
      while (w.engine.time() < 200 && Prefs::GetString("UnlockedStickers").empty()) w.Frames(1);
      EXPECT_FALSE(Prefs::GetString("UnlockedStickers").empty()) << entry << " " << seed;
      for (auto& e : w.Events("log")) wrong += e.Text("text").find("to a wrong spot") != std::string::npos;
      oo += w.Times("sound", "object", "Oo").size();
    }
    EXPECT_GT(wrong, 0u) << entry;
    EXPECT_GE(oo, wrong) << entry;  // every wrong drop was answered with "Oo"
  }
}

}  // namespace
