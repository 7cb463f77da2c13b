// The games with a persistent handler played by the autoplayer from launch, for several seeds: every
// placement over their scenes from the right ranges, wrong drops on the way, the egg, a sticker.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "backends/headless/autoplay.h"
#include "scenes/catalogue.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

struct GameCase {
  const char* entry;
  std::pair<int, int> first;               ///< the menu's range
  std::vector<std::pair<int, int>> next;   ///< the range each scene change draws from, in order
  int lastPoint;
  const char* win;                         ///< the celebration's log line
};

const GameCase kGames[] = {
    {"PlayShape", {83, 91}, {{81, 90}, {81, 90}, {81, 90}}, 12, "WIN"},
    {"PlayDragAndDrop", {13, 17}, {{29, 34}, {23, 28}, {17, 22}}, 12, "WIN"},
    {"PlayFeeding", {63, 65}, {{65, 67}, {68, 70}, {71, 73}, {74, 76}}, 5, "WIN"},
    {"PlayJigsaw", {37, 55}, {{39, 45}, {46, 53}, {54, 61}}, 24, "🏆 WIN"},
    {"PlayJigsawTransport", {134, 150}, {{134, 138}, {139, 144}, {145, 150}}, 24, "🏆 WIN"},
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
  ASSERT_EQ(played.size(), 3 + c.game.next.size());  // splash, menu, the game's scenes
  EXPECT_GE(played[2], c.game.first.first);
  EXPECT_LE(played[2], c.game.first.second);
  for (size_t i = 0; i < c.game.next.size(); ++i) {
    EXPECT_GE(played[3 + i], c.game.next[i].first) << i;
    EXPECT_LE(played[3 + i], c.game.next[i].second) << i;
  }
  EXPECT_TRUE(w.Logged("Poin = " + std::to_string(c.game.lastPoint)));
  EXPECT_FALSE(w.Logged("Poin = " + std::to_string(c.game.lastPoint + 1)));
  EXPECT_TRUE(w.Logged(c.game.win));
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
