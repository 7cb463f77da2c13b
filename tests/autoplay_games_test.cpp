// The shapes and drag-and-drop games played by the autoplayer from launch, for several seeds: twelve
// placements over four scenes from the right ranges, wrong drops on the way, the egg, a sticker.
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "backends/headless/autoplay.h"
#include "scenes/catalogue.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

struct GameCase {
  const char* entry;
  std::pair<int, int> first;                 ///< the menu's range
  std::array<std::pair<int, int>, 3> next;   ///< the ranges after the third, sixth and ninth point
};

const GameCase kGames[] = {
    {"PlayShape", {83, 91}, {{{81, 90}, {81, 90}, {81, 90}}}},
    {"PlayDragAndDrop", {13, 17}, {{{29, 34}, {23, 28}, {17, 22}}}},
};

struct PlayCase {
  GameCase game;
  std::uint64_t seed;
};
std::ostream& operator<<(std::ostream& out, const PlayCase& c) { return out << c.game.entry << " " << c.seed; }

class AutoplayGameTest : public ::testing::TestWithParam<PlayCase> {};

TEST_P(AutoplayGameTest, PlaysTheWholeGameToTheSticker) {
  const PlayCase c = GetParam();
  World w;
  Random::Seed(c.seed);
  Scenes::RegisterAll(w.engine);
  Headless::Autoplayer player(w.engine, c.game.entry);
  w.engine.AddFrameStartHook([&] { player.Step(); });
  w.engine.Boot(0);
  while (w.engine.time() < 300 && Prefs::GetString("UnlockedStickers").empty()) w.Frames(1);
  ASSERT_FALSE(Prefs::GetString("UnlockedStickers").empty()) << "no sticker by 300 s";

  std::vector<int> played;
  for (auto& e : w.Events("scene")) played.push_back(std::stoi(e.Text("index")));
  ASSERT_EQ(played.size(), 6u);  // splash, menu, four game scenes
  EXPECT_GE(played[2], c.game.first.first);
  EXPECT_LE(played[2], c.game.first.second);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_GE(played[3 + i], c.game.next[i].first) << i;
    EXPECT_LE(played[3 + i], c.game.next[i].second) << i;
  }
  EXPECT_TRUE(w.Logged("Poin = 12"));
  EXPECT_FALSE(w.Logged("Poin = 13"));
  EXPECT_TRUE(w.Logged("WIN"));
  // The test world has no voice files, so a pack the autoplayer picks in the language panel can fail to
  // load; that is the voice packs' business, not the game's.
  for (auto& e : w.Events("log"))
    if (e.Text("text") != "Gagal mendownload semua aset.") {
      EXPECT_NE(e.Text("level"), "error") << e.Text("text");
    }
}

std::vector<PlayCase> Cases() {
  std::vector<PlayCase> out;
  for (const GameCase& g : kGames)
    for (std::uint64_t seed : {1, 2, 3, 17}) out.push_back({g, seed});
  return out;
}
INSTANTIATE_TEST_SUITE_P(Games, AutoplayGameTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PlayCase>& param) {
                           return std::string(param.param.game.entry) + "_seed" + std::to_string(param.param.seed);
                         });

}  // namespace
