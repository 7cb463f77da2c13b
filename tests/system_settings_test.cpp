// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's system-wide settings: the file's lines, how its defaults and locks lie under each user's
// own choices, the locks in the parents' corner, and a run that reads a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "app/parents_corner.h"
#include "app/play_time.h"
#include "corner_world.h"
#include "platform/services/system_settings.h"
#include "scenes/builders.h"
#include "voice/second_language.h"

namespace Kinnoli {
namespace {

using namespace Testing::Corner;

std::vector<std::string> Warnings() {
  std::vector<std::string> out;
  for (const TraceEvent& e : Trace::Events())
    if (e.kind == "log" && e.Text("level") == "warning") out.push_back(e.Text("text"));
  return out;
}

class SystemSettingsTest : public ::testing::Test {
 protected:
  SystemSettingsTest() {
    Log::SetConsoleEnabled(false);
    Trace::SetRecording(true);
    Trace::Clear();
  }
  ~SystemSettingsTest() override {
    SystemSettings::Use({});
    Trace::SetRecording(false);
    Trace::Clear();
    Log::SetConsoleEnabled(true);
  }
};

TEST_F(SystemSettingsTest, EachNameSetsItsPreferenceAndALockIsMarked) {
  const struct {
    const char* line;
    const char* key;
    std::variant<int, std::string> value;
    bool locked;
  } cases[] = {
      {"kiosk = on", "KioskMode", 1, false},
      {"lock kiosk = off", "KioskMode", 0, true},
      {"  Tap-Mode=YES  # spaces, capitals and a comment", "TapMode", 1, false},
      {"play-time = 30", "PlayTimeLimit", 30, false},
      {"lock play-time = off", "PlayTimeLimit", 0, true},
      {"music = low", "MusicVolume", 1, false},
      {"voices = off", "VoicesVolume", 0, false},
      {"lock sounds = medium", "EffectsVolume", 2, true},
      {"second-language = de", "SecondLocaleIDKey", 8, false},
      {"second-language = pt", "SecondLocaleIDKey", 5, false},
      {"second-language = none", "SecondLocaleIDKey", -1, false},
      {"hidden-games = PlayWatermelon, PlayCooking", "HiddenEntries", std::string("PlayWatermelon,PlayCooking"), false},
      {"lock hidden-games =", "HiddenEntries", std::string(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const SystemSettings s = SystemSettings::Parse(c.line, "test.conf");
    ASSERT_EQ(s.size(), 1u);
    const SystemSettings::Setting* setting = s.Find(c.key);
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->value, c.value);
    EXPECT_EQ(setting->locked, c.locked);
  }
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(SystemSettingsTest, ALineThatDoesNotParseIsNamedAndSkippedAndTheRestApply) {
  const SystemSettings s = SystemSettings::Parse(
      "# a nursery\n"
      "kiosk = on\n"
      "just words\n"
      "volume = high\n"
      "play-time = forever\n"
      "music = loud\n"
      "second-language = klingon\n"
      "hidden-games = Play;rm -rf\n"
      "lock tap-mode = maybe\n"
      "\n"
      "lock music = low\n",
      "/etc/kinnoli.conf");
  EXPECT_EQ(s.size(), 2u);
  EXPECT_FALSE(s.Locked("KioskMode"));
  EXPECT_TRUE(s.Locked("MusicVolume"));
  EXPECT_EQ(s.Find("TapMode"), nullptr);
  const std::vector<std::string> warnings = Warnings();
  ASSERT_EQ(warnings.size(), 7u);
  for (size_t i = 0; i < warnings.size(); ++i) {
    EXPECT_TRUE(warnings[i].starts_with("/etc/kinnoli.conf:" + std::to_string(i + 3) + ": ")) << warnings[i];
    EXPECT_TRUE(warnings[i].ends_with("; the line is skipped.")) << warnings[i];
  }
  EXPECT_NE(warnings[1].find("\"volume\""), std::string::npos) << warnings[1];
}

// The file installed beside the game says nothing until a line is uncommented, and every line it shows
// as an example is one the game takes.
TEST_F(SystemSettingsTest, TheInstalledFileSetsNothingAndEachOfItsExamplesParses) {
  const std::string path = KINNOLI_SOURCE_DIR "/assets/kinnoli.conf";
  EXPECT_TRUE(SystemSettings::Read(path).empty());
  std::ifstream in(path);
  int examples = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    ASSERT_EQ(line[0], '#') << "a line left on: " << line;
    const std::string uncommented = line.substr(1);
    if (uncommented.empty() || uncommented[0] == ' ') continue;  // words about the settings
    ++examples;
    EXPECT_EQ(SystemSettings::Parse(uncommented, path).size(), 1u) << uncommented;
  }
  EXPECT_GE(examples, 8);
  EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(SystemSettingsTest, ReadingNoFileIsSilentAndAFolderIsAWarning) {
  EXPECT_TRUE(SystemSettings::Read("/nonexistent/kinnoli.conf").empty());
  EXPECT_TRUE(Warnings().empty());
  EXPECT_TRUE(SystemSettings::Read(std::filesystem::temp_directory_path().string()).empty());
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("not a plain file"), std::string::npos);
}

TEST_F(SystemSettingsTest, ADefaultShowsUntilTheUserChoosesAndALockAlwaysWins) {
  PreferenceStore store;
  Prefs::Use(&store);
  SystemSettings::Use(SystemSettings::Parse("music = low\nlock kiosk = on\nhidden-games = PlayCooking\n", "test.conf"));
  // Defaults, while the user has chosen nothing.
  EXPECT_EQ(Prefs::GetInt(ParentsCorner::MusicVolumeKey, 3), 1);
  EXPECT_TRUE(Prefs::HasKey(ParentsCorner::MusicVolumeKey));
  EXPECT_FALSE(MainMenu::IsShown("PlayCooking"));
  // The user's own choice wins over a default, "show every game" included.
  Prefs::SetInt(ParentsCorner::MusicVolumeKey, 3);
  EXPECT_EQ(Prefs::GetInt(ParentsCorner::MusicVolumeKey, 3), 3);
  MainMenu::SetShown("PlayCooking", true);
  EXPECT_TRUE(MainMenu::IsShown("PlayCooking"));
  EXPECT_EQ(store.GetString(MainMenu::HiddenEntriesKey, "absent"), "");
  // A lock wins over what the user stored before it, and refuses changes.
  store.SetInt(ParentsCorner::KioskModeKey, 0);
  EXPECT_EQ(Prefs::GetInt(ParentsCorner::KioskModeKey, 0), 1);
  Prefs::SetInt(ParentsCorner::KioskModeKey, 0);
  Prefs::DeleteKey(ParentsCorner::KioskModeKey);
  EXPECT_EQ(store.GetInt(ParentsCorner::KioskModeKey, -1), 0);
  EXPECT_EQ(Prefs::GetInt(ParentsCorner::KioskModeKey, 0), 1);
  // Keys the file does not name are the user's alone.
  EXPECT_EQ(Prefs::GetInt(ParentsCorner::TapModeKey, 7), 7);
  Prefs::Use(nullptr);
}

class LockedCornerTest : public CornerTest {
 protected:
  ~LockedCornerTest() override { SystemSettings::Use({}); }
};

TEST_F(LockedCornerTest, ALockedSettingShowsItsLockAndItsControlsTakeNoPress) {
  SystemSettings::Use(SystemSettings::Parse("lock play-time = 30\nlock music = low\nkiosk = off\n", "test.conf"));
  Prefs::SetInt(PlayTime::PlayTimeLimitKey, 10);  // chosen before the computer locked it
  Boot();
  OpenCorner();
  SceneObject* panel = SceneObject::FindByName("ParentsCornerPanel");
  ASSERT_NE(panel, nullptr);
  auto lockShown = [&](const std::string& key) {
    SceneObject* mark = panel->FindChild("Locked " + key);
    return mark && mark->activeInTree();
  };
  EXPECT_TRUE(lockShown(PlayTime::PlayTimeLimitKey));
  EXPECT_TRUE(lockShown(ParentsCorner::MusicVolumeKey));
  EXPECT_FALSE(lockShown(ParentsCorner::KioskModeKey));  // a default, not a lock
  EXPECT_FALSE(lockShown(ParentsCorner::EffectsVolumeKey));
  EXPECT_EQ(PlayTime::LimitMinutes(), 30);

  Click(w, "Limit 60");
  Click(w, "MusicVolume 3");
  EXPECT_EQ(PlayTime::LimitMinutes(), 30);
  EXPECT_EQ(SoundLevels::Get(SoundLevels::Group::Music), SoundLevels::Level::Low);
  // What is not locked still follows the grown-up.
  Click(w, "EffectsVolume 1");
  EXPECT_EQ(SoundLevels::Get(SoundLevels::Group::Effects), SoundLevels::Level::Low);
  Click(w, "KioskOn");
  EXPECT_TRUE(App::kioskMode());
}

// A file that hides every game would leave a child with nothing to tap: the menu shows them all.
TEST_F(LockedCornerTest, AMenuWithEveryGameHiddenShowsThemAll) {
  std::string every;
  for (const Scenes::MenuEntryLook& e : Scenes::MenuEntryLooks()) every += std::string(e.entry) + ",";
  SystemSettings::Use(SystemSettings::Parse("lock hidden-games = " + every, "test.conf"));
  Boot();
  for (const Scenes::MenuEntryLook& e : Scenes::MenuEntryLooks())
    EXPECT_NE(SceneObject::FindByName(e.entry), nullptr) << e.entry;
  EXPECT_TRUE(w.Logged("MainMenu: every game is hidden; the menu shows them all.", "warning"));
}

// A run reads the file named by KINNOLI_SYSTEM_CONF: it says what it took, names a bad line and plays on.
TEST(SystemSettingsRunTest, ARunTakesTheFileAndABadLineIsLoggedNotFatal) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kinnoli-system-settings-run";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path conf = dir / "kinnoli.conf";
  std::ofstream(conf) << "lock play-time = 10\nkiosk = sometimes\n";
  setenv("KINNOLI_SYSTEM_CONF", conf.c_str(), 1);
  Headless::Options o;
  o.until = 2;
  const std::string trace = RunToTrace(o, dir, "run");
  setenv("KINNOLI_SYSTEM_CONF", "", 1);
  EXPECT_NE(trace.find("System settings: 1 from " + conf.string() + ", 1 of them locked."), std::string::npos);
  EXPECT_NE(trace.find(conf.string() + ":2: kiosk = \\\"sometimes\\\" is not on or off; the line is skipped."),
            std::string::npos)
      << trace;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Kinnoli
