// SPDX-License-Identifier: GPL-3.0-or-later
// The first start in the device's language, and the language panel marking the language in use.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "scenes/catalogue.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

constexpr int kMenuScene = 1;
constexpr int kGerman = 8, kItalian = 9;

/// The locales whose "Current" mark shows on the panel, by code.
std::vector<std::string> MarkedLocales() {
  std::vector<std::string> out;
  for (const Locale& l : Localization::AvailableLocales()) {
    SceneObject* button = SceneObject::FindByName("Locale " + l.code);
    SceneObject* mark = button ? button->FindChild("Current") : nullptr;
    if (mark && mark->activeInTree()) out.push_back(l.code);
  }
  return out;
}

void Click(World& w, const std::string& name) {
  SceneObject* o = SceneObject::FindByName(name);
  ASSERT_TRUE(o && o->Get<Button>()) << name;
  w.Press(o->transform.position());
  w.Release(o->transform.position());
  w.Frames(1);
}

TEST(LanguagePanel, AFirstStartOnAGermanDeviceOpensThePanelWithGermanMarkedAndTheMarkFollowsAChoice) {
  World w;
  Localization::SetSystemLanguages({"de_DE"});
  Scenes::RegisterAll(w.engine);
  w.engine.Boot(kMenuScene);
  w.Run(0.5);
  ASSERT_TRUE(SceneObject::FindByName("LocaleSelectorPanel")->activeInTree());
  EXPECT_EQ(Localization::SelectedIndex(), kGerman);
  EXPECT_EQ(Prefs::GetInt("LocaleIDKey", -1), kGerman);
  EXPECT_EQ(MarkedLocales(), std::vector<std::string>{"de"});

  Click(w, "Locale it");
  w.Run(0.5);
  ASSERT_EQ(Localization::SelectedIndex(), kItalian);
  Click(w, "LanguageButton");
  EXPECT_EQ(MarkedLocales(), std::vector<std::string>{"it"});
}

// ---------------------------------------------------------------- the real binary reads the locale variables

namespace fs = std::filesystem;

struct DeviceCase {
  const char* label;
  const char* environment;  ///< shell assignments for the run
  const char* expectedParams;
};
void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.label; }

class FirstStartTest : public ::testing::TestWithParam<DeviceCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kinnoli-first-start-" + std::string(GetParam().label) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  /// The "active_locale" trace lines of a headless first start in `environment`; the run must end well.
  std::vector<std::string> ActiveLocaleLines(const std::string& environment) {
    const fs::path trace = dir_ / "t.jsonl";
    const std::string command = "env -u LC_ALL -u LC_MESSAGES " + environment + " '" + KINNOLI_BIN_PATH +
                                "' --headless --seed 1 --until 8 --data-dir '" + (dir_ / "data").string() +
                                "' --trace '" + trace.string() + "' >/dev/null 2>&1 </dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
    std::vector<std::string> out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
      if (line.find("\"name\":\"active_locale\"") != std::string::npos) out.push_back(line);
    return out;
  }

  fs::path dir_;
};

TEST_P(FirstStartTest, ChoosesTheDevicesLanguageAndReportsItAsTheActiveLocale) {
  const DeviceCase& c = GetParam();
  const std::vector<std::string> lines = ActiveLocaleLines(c.environment);
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) EXPECT_NE(line.find(c.expectedParams), std::string::npos) << line;
  // The choice is stored: the second start reads it, whatever the device says then.
  const std::vector<std::string> again = ActiveLocaleLines("LANG=ja_JP.UTF-8 LANGUAGE=");
  ASSERT_FALSE(again.empty());
  EXPECT_NE(again.back().find(c.expectedParams), std::string::npos) << again.back();
}

INSTANTIATE_TEST_SUITE_P(
    Devices, FirstStartTest,
    ::testing::Values(
        DeviceCase{"german", "LANG=de_DE.UTF-8 LANGUAGE=", R"("locale_index":8,"locale_name":"German")"},
        // LANGUAGE lists fallbacks after LANG: the first one we speak wins.
        DeviceCase{"dutch_then_hindi", "LANG=nl_NL.UTF-8 LANGUAGE=hi_IN:fr", R"("locale_index":12,"locale_name":"Hindi")"},
        DeviceCase{"plain_c", "LANG=C.UTF-8 LANGUAGE=", R"("locale_index":0,"locale_name":"English")"}),
    [](const auto& i) { return std::string(i.param.label); });

}  // namespace
