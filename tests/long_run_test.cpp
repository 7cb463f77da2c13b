// SPDX-License-Identifier: GPL-3.0-or-later
// What a long headless run watches: games counted at their finale, stats lines at the menu, the stop after
// --games, and a scene with nothing to press for 120 s of game time reported as stuck.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/runner.h"
#include "platform/core/engine.h"
#include "platform/media/hint.h"
#include "platform/core/render.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"

namespace Kinnoli::Headless {
namespace {

namespace fs = std::filesystem;

SceneObject& Object(const char* name, Vec3 at) {
  SceneObject& o = RunContext::Current().RunningEngine().CreateObject(name);
  o.transform.localPosition = at;
  return o;
}

void AddCamera() {
  SceneObject& cam = Object("Main Camera", {0, 0, -10});
  cam.tag = "MainCamera";
  cam.Add<Camera>();
}

SceneObject& AddButton(const char* name, Vec3 at, std::function<void()> onClick) {
  SceneObject& o = Object(name, at);
  o.Add<Button>()->AddListener(std::move(onClick));
  return o;
}

/// Scene 0: two built entries, each loading the game (scene 1). Scene 1: an egg (the finale) and a way out.
void RegisterCollection(Engine& e) {
  e.RegisterScene({0, "Menu", [] {
                     AddCamera();
                     float x = -2;
                     for (const char* entry : {"One", "Two"}) {
                       auto* hint = AddButton(entry, {x, 0, 0}, [] { SceneLoader::Load(1); }).Add<PlayHint>();
                       hint->kind = PlayHint::Kind::MenuEntry;
                       hint->entry = entry;
                       x += 4;
                     }
                   }});
  e.RegisterScene({1, "Game", [] {
                     AddCamera();
                     auto cracked = std::make_shared<bool>(false);
                     auto* egg = AddButton("Egg", {0, 2, 0}, [cracked] { *cracked = true; }).Add<PlayHint>();
                     egg->kind = PlayHint::Kind::Tap;
                     egg->finale = true;
                     egg->done = [cracked] { return *cracked; };
                     AddButton("CloseButton", {-7, 4, 0}, [] { SceneLoader::Load(0); })
                         .Add<PlayHint>()
                         ->kind = PlayHint::Kind::Leave;
                   }});
}

class LongRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kinnoli-long-run-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// Runs headless with `o`; returns the stats lines printed and fills `trace` with the trace's text.
  std::vector<std::string> RunHeadless(Options o, const std::function<void(Engine&)>& scenes, int& status) {
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.tracePath = (dir / "t.jsonl").string();
    ::testing::internal::CaptureStdout();
    status = Headless::Run(o, scenes);
    std::istringstream out(::testing::internal::GetCapturedStdout());
    std::vector<std::string> stats;
    for (std::string line; std::getline(out, line);)
      if (line.rfind("kinnoli: stats ", 0) == 0) stats.push_back(line);
    std::stringstream t;
    t << std::ifstream(dir / "t.jsonl").rdbuf();
    trace = t.str();
    return stats;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (size_t at = trace.find(text); at != std::string::npos; at = trace.find(text, at + 1)) ++n;
    return n;
  }
  fs::path dir;
  std::string trace;
};

TEST_F(LongRunTest, ACycleCountsGamesAtTheirFinaleReportsAtTheMenuAndStopsThere) {
  Options o;
  o.autoplay = true;
  o.seed = 3;
  o.games = 3;
  o.reportEvery = 1;
  int status = -1;
  const std::vector<std::string> stats = RunHeadless(o, RegisterCollection, status);
  ASSERT_EQ(status, 0);  // no --until: the third game's menu ended it
  ASSERT_EQ(stats.size(), 4u);
  const std::regex line(R"(kinnoli: stats games=(\d+) rss_kb=(\d+) objects=(\d+) routines=\d+ tweens=\d+ scene="Menu")");
  for (size_t i = 0; i < stats.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(stats[i], m, line)) << stats[i];
    EXPECT_EQ(std::stoi(m[1]), static_cast<int>(i));
    EXPECT_GT(std::stol(m[2]), 0);
    EXPECT_EQ(m[3], "3") << "the camera and the two entries, each time";
  }
  EXPECT_EQ(Count("autoplay: game 1 over: One"), 1);
  EXPECT_EQ(Count("autoplay: game 2 over: Two"), 1);
  EXPECT_EQ(Count("autoplay: game 3 over: One"), 1);
  EXPECT_EQ(Count("\"kind\":\"stats\""), 4);
  EXPECT_EQ(Count("\"level\":\"error\""), 0);
}

TEST_F(LongRunTest, ANamedEntryReportsAndStopsAtItsGameOver) {
  Options o;
  o.autoplay = true;
  o.autoplayEntry = "Two";
  o.seed = 3;
  o.games = 2;
  o.reportEvery = 2;
  int status = -1;
  // The finale stays done in its scene, so a named entry's second game needs a second scene visit: the
  // way out is pressed after 8 s with nothing left to do.
  const std::vector<std::string> stats = RunHeadless(o, RegisterCollection, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0].rfind("kinnoli: stats games=2 ", 0), 0u) << stats[0];
  EXPECT_NE(stats[0].find("scene=\"Game\""), std::string::npos) << stats[0];
  EXPECT_EQ(Count("autoplay: menu One"), 0);
}

struct StuckCase {
  const char* name;
  std::function<void()> build;  ///< what the scene holds besides its camera
  bool stuck;
};

TEST_F(LongRunTest, ASceneWithNothingToPressFor120SecondsIsReportedOnce) {
  const std::vector<StuckCase> cases = {
      {"a picture only", [] { Object("Picture", {0, 0, 0}).Add<Sprite>(); }, true},
      {"a button off the screen", [] { AddButton("Far", {40, 0, 0}, [] {}); }, true},
      {"a greyed-out button", [] { AddButton("Grey", {0, 0, 0}, [] {}).Get<Button>()->interactable = false; }, true},
      {"a disabled collider", [] { Object("Piece", {0, 0, 0}).Add<BoxCollider>()->enabled = false; }, true},
      {"a button", [] { AddButton("Go", {0, 0, 0}, [] {}); }, false},
      {"a piece to drag", [] { Object("Piece", {0, 0, 0}).Add<BoxCollider>(); }, false},
  };
  for (const StuckCase& c : cases) {
    SCOPED_TRACE(c.name);
    Options o;
    o.seed = 1;
    o.until = 250;
    int status = -1;
    RunHeadless(o, [&c](Engine& e) { e.RegisterScene({0, "Still", [&c] { AddCamera(); c.build(); }}); }, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(Count("nothing to press for 120 s in scene \\\"Still\\\""), c.stuck ? 1 : 0);
  }
}

}  // namespace
}  // namespace Kinnoli::Headless
