// SPDX-License-Identifier: GPL-3.0-or-later
// The games with a persistent handler played by the autoplayer from launch, for several seeds: every
// placement over their scenes from the right ranges, wrong drops on the way, the egg, a sticker.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "run/autoplay.h"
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

// After the egg the child goes on with the same game: a scene of its opening range with a new handler,
// never the menu in between.
struct AgainCase {
  const char* entry;
  std::pair<int, int> first;  ///< the menu's range, where the next game starts too
  int lastPoint;
  const char* handler;        ///< the handler object's name prefix
};
std::ostream& operator<<(std::ostream& out, const AgainCase& c) { return out << c.entry; }

const AgainCase kAgain[] = {
    {"PlayDuckBoat", {3, 11}, 12, "WinBoatHandler"},   {"PlayShape", {83, 91}, 12, "WinShape"},
    {"PlayDragAndDrop", {13, 17}, 12, "WinScriptHandler"}, {"PlayFeeding", {63, 65}, 5, "WinFeeding"},
    {"PlayJigsaw", {37, 55}, 24, "WinJigsawHandler"},  {"PlayJigsawTransport", {134, 150}, 24, "WinJigsawHandler"},
};

class GameAgainTest : public ::testing::TestWithParam<AgainCase> {};

TEST_P(GameAgainTest, AfterTheEggTheSameGameGoesOnWithoutTheMenu) {
  const AgainCase c = GetParam();
  World w;
  Random::Seed(5);
  Scenes::RegisterAll(w.engine);
  Headless::Autoplayer player(w.engine, c.entry);
  int over = 0;
  player.onGameOver = [&](const std::string&, int games) { over = games; };
  w.engine.AddFrameStartHook([&] { player.Step(); });
  w.engine.Boot(0);
  while (w.engine.time() < 900 && over < 2) w.Frames(1);
  ASSERT_EQ(over, 2) << "two games by 900 s";

  const std::string firstOver = std::string("autoplay: game 1 over: ") + c.entry;
  double egg = -1;
  for (auto& e : w.Events("log"))
    if (e.Text("text") == firstOver) egg = e.t;
  ASSERT_GE(egg, 0);
  std::vector<int> after;
  for (auto& e : w.Events("scene"))
    if (e.t > egg) after.push_back(std::stoi(e.Text("index")));
  ASSERT_FALSE(after.empty());
  EXPECT_GE(after[0], c.first.first);
  EXPECT_LE(after[0], c.first.second);
  for (int index : after) EXPECT_NE(index, 1) << "the menu came between the games";
  EXPECT_EQ(w.CountLogs("Poin = " + std::to_string(c.lastPoint)), 2);  // the new handler counted from 0
  EXPECT_EQ(SceneObject::FindByNamePrefix(c.handler).size(), 1u);
  for (auto& e : w.Events("log"))
    if (e.Text("text") != "Gagal mendownload semua aset.") {
      EXPECT_NE(e.Text("level"), "error") << e.Text("text");
    }
}

INSTANTIATE_TEST_SUITE_P(Games, GameAgainTest, ::testing::ValuesIn(kAgain),
                         [](const ::testing::TestParamInfo<AgainCase>& param) { return std::string(param.param.entry); });

}  // namespace
