// The feeding and both jigsaw entries played by the autoplayer from launch to the sticker, for several
// seeds: every scene of the game comes from the group its count leads to, and nothing logs an error.
#include <gtest/gtest.h>

#include "backends/headless/autoplay.h"
#include "platform/prefs.h"
#include "scenes/catalogue.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

struct Range {
  int first, last;
};
struct GameCase {
  const char* entry;
  std::vector<Range> scenes;  ///< the menu's first scene, then each group in order
  unsigned seed;
};
std::ostream& operator<<(std::ostream& out, const GameCase& c) { return out << c.entry << " seed " << c.seed; }

class AutoplayGameTest : public ::testing::TestWithParam<GameCase> {};

TEST_P(AutoplayGameTest, PlaysFromTheMenuThroughEveryGroupToTheSticker) {
  World w;
  Random::Seed(GetParam().seed);
  Prefs::SetInt("FirstTime", 0);  // the language is chosen: no panel, no voice pack to fetch in here
  Scenes::RegisterAll(w.engine);
  Headless::Autoplayer player(w.engine, GetParam().entry);
  w.engine.AddFrameStartHook([&] { player.Step(); });
  w.engine.Boot(0);
  while (w.engine.time() < 300 && Prefs::GetString("UnlockedStickers").empty()) w.Frames(1);
  ASSERT_FALSE(Prefs::GetString("UnlockedStickers").empty()) << "no sticker in 300 s";

  std::vector<int> played;
  for (const TraceEvent& e : w.Events("scene")) {
    int index = std::stoi(e.Text("index"));
    if (index > 1) played.push_back(index);
  }
  const std::vector<Range>& want = GetParam().scenes;
  ASSERT_EQ(played.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_GE(played[i], want[i].first) << "scene " << i;
    EXPECT_LE(played[i], want[i].last) << "scene " << i;
  }
  for (const TraceEvent& e : w.Events("log")) EXPECT_NE(e.Text("level"), "error") << e.Text("text");
}

std::vector<GameCase> Cases() {
  const std::vector<Range> feeding = {{63, 65}, {65, 67}, {68, 70}, {71, 73}, {74, 76}};
  const std::vector<Range> animals = {{37, 55}, {39, 45}, {46, 53}, {54, 61}};
  const std::vector<Range> vehicles = {{134, 150}, {134, 138}, {139, 144}, {145, 150}};
  std::vector<GameCase> out;
  for (unsigned seed : {1u, 2u, 3u}) {
    out.push_back({"PlayFeeding", feeding, seed});
    out.push_back({"PlayJigsaw", animals, seed});
    out.push_back({"PlayJigsawTransport", vehicles, seed});
  }
  return out;
}
INSTANTIATE_TEST_SUITE_P(Entries, AutoplayGameTest, ::testing::ValuesIn(Cases()), [](const auto& c) {
  return std::string(c.param.entry) + "Seed" + std::to_string(c.param.seed);
});

}  // namespace
