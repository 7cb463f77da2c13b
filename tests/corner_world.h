// SPDX-License-Identifier: GPL-3.0-or-later
// The real menu in a test world, with a grown-up at hand: clicking buttons, typing a birth year, opening the
// parents' corner. Device state these tests change lives for the process: each test starts and ends without it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/play_time.h"
#include "run/cli.h"
#include "backends/headless/runner.h"
#include "platform/services/device.h"
#include "platform/services/review_service.h"
#include "platform/core/ui.h"
#include "scenes/catalogue.h"
#include "test_world.h"

namespace Kinnoli::Testing::Corner {

inline constexpr LocalDate kDay{2026, 12, 23};
inline const std::string kGrownUp = std::to_string(kDay.year - 35);

inline bool IsActive(const std::string& name) {
  SceneObject* o = SceneObject::FindByName(name);
  return o && o->activeInTree();
}

inline void Click(World& w, const std::string& name) {
  SceneObject* o = SceneObject::FindByName(name);
  ASSERT_NE(o, nullptr) << name;
  ASSERT_NE(o->Get<Button>(), nullptr) << name;
  w.Press(o->transform.position());
  w.Release(o->transform.position());
  w.Frames(1);
}

/// Types a birth year on the gate's keypad (one key a frame, as the gate counts its empty fields once a
/// frame, from the frame after it shows) and confirms it.
inline void TypeYear(World& w, const std::string& year) {
  w.Frames(1);
  for (char digit : year) Click(w, std::string(1, digit));
  Click(w, "Confirm");
}

/// A whole headless run from `o` (seed 1), its data folder and trace named `label` under `dir`; the trace.
inline std::string RunToTrace(Headless::Options o, const std::filesystem::path& dir, const std::string& label) {
  o.headless = true;
  o.seed = 1;
  o.dataDir = (dir / label).string();
  o.tracePath = (dir / (label + ".jsonl")).string();
  EXPECT_EQ(Headless::Run(o, Scenes::RegisterAll), 0);
  std::stringstream text;
  text << std::ifstream(o.tracePath).rdbuf();
  return text.str();
}

class CornerTest : public ::testing::Test {
 protected:
  CornerTest() {
    App::SetKioskMode(false);
    LocalDate::Override(kDay);
    Prefs::SetInt("FirstTime", 0);  // no language panel over the menu
  }
  ~CornerTest() override {
    App::SetKioskMode(false);
    App::SetScreenSaverAllowed(false);
    ReviewService::SetTicketsAvailableForTests(false);
    LocalDate::Override(std::nullopt);
  }
  void Boot(int scene = PlayTime::kMenuScene) {
    Scenes::RegisterAll(w.engine);
    w.engine.Boot(scene);
    w.Frames(2);
  }
  void OpenCorner() {
    Click(w, "ParentsCornerButton");
    TypeYear(w, kGrownUp);
    ASSERT_TRUE(IsActive("ParentsCornerPanel"));
  }

  World w;
};

}  // namespace Kinnoli::Testing::Corner
