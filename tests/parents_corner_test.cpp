// SPDX-License-Identifier: GPL-3.0-or-later
// The parents' corner: the check before it, kiosk mode, the daily play-time limit with its good-night
// scene, and names said again in a second language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>

#include "app/game_end.h"
#include "app/parents_corner.h"
#include "app/play_record.h"
#include "app/play_time.h"
#include "run/cli.h"
#include "backends/headless/runner.h"
#include "run/script.h"
#include "minigames/pieces/boat_system.h"
#include "platform/services/device.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "scenes/catalogue.h"
#include "corner_world.h"
#include "test_world.h"
#include "voice/localized_audio_changer.h"
#include "voice/second_language.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;
using namespace Kinnoli::Testing::Corner;

namespace {

// Drives the game through simulated runs and checks what a player or grown-up would meet. Tests
// click objects by name, type years, and move the run's own time on with Run or Frames, then read
// the result from the active scene, the stored preferences and the recorded trace events.
// Preferences that a run should start from are written before Boot. The play-time tests keep
// theirs in a file, so a second run can pick up what the first left, and cross midnight by
// overriding the local date. The last tests parse flags and scripts and compare the traces of
// whole runs.
constexpr LocalDate kNextDay{2026, 12, 24};

// Gathers the values written under one preference key, in the order they were traced. Repeated
// values stay in the list, so a test can check each step of a sequence and not just the final
// setting.
std::vector<std::string> PrefLines(const std::string& key) {
  std::vector<std::string> out;
  for (const TraceEvent& e : Trace::Events())
    if (e.kind == "pref" && e.Text("key") == key) out.push_back(e.Text("value"));
  return out;
}

std::string SceneName() { return SceneLoader::Active().name; }

// ---------------------------------------------------------------- the check before the corner

TEST_F(CornerTest, TheGearAsksForTheBirthYearAndOnlyAPassOpensThePanel) {
  Testing::WithAds withAds;  // both pages are asked for
  Boot();
  EXPECT_FALSE(IsActive("ParentsCornerPanel"));
  // The gear does not open the corner itself. It raises the same birth-year panel that the privacy
  // button uses, and the title shows which request is pending.
  Click(w, "ParentsCornerButton");
  EXPECT_TRUE(IsActive("PrivacyPanel"));
  EXPECT_EQ(SceneObject::FindByName("PrivacyPanel")->FindChild("Title")->Get<Text>()->text,
            "Parents' corner: type your birth year");

  // The year is derived from the run's day, so the typed age stays at four if kDay is ever
  // changed.
  TypeYear(w, std::to_string(kDay.year - 4));  // a four-year-old's year
  EXPECT_TRUE(IsActive("CallParent"));
  EXPECT_FALSE(IsActive("ParentsCornerPanel"));
  Click(w, "CallParentClose");
  TypeYear(w, "19");  // half a year is no year
  EXPECT_FALSE(IsActive("ParentsCornerPanel"));
  Click(w, "CallParentClose");

  TypeYear(w, kGrownUp);
  EXPECT_TRUE(IsActive("ParentsCornerPanel"));
  EXPECT_FALSE(IsActive("PrivacyPanel"));
  EXPECT_TRUE(w.Events("url").empty()) << "a pass for the corner opened a web page";

  // Each page in the corner asks again; a pass opens that page, and the corner stays open under it.
  Click(w, "CornerAds");
  EXPECT_TRUE(IsActive("PrivacyPanel"));
  EXPECT_TRUE(w.Events("url").empty());
  TypeYear(w, kGrownUp);
  // Exactly one event shows two things: the earlier pass for the corner opened no page, and this
  // pass opened its page once.
  ASSERT_EQ(w.Events("url").size(), 1u);
  EXPECT_EQ(w.Events("url")[0].Text("url"), AppSettings::Current().adsPolicyUrl);
  EXPECT_TRUE(IsActive("ParentsCornerPanel"));

  // The lock still asks for the privacy page, not for the corner.
  Click(w, "CornerClose");
  // The gate has just served the corner and then the ads page. Asking for the privacy page now
  // shows that the pending request is replaced each time and does not stick from an earlier use.
  Click(w, "PrivacyButton");
  TypeYear(w, kGrownUp);
  EXPECT_FALSE(IsActive("ParentsCornerPanel"));
  EXPECT_EQ(w.Events("url").back().Text("url"), AppSettings::Current().privacyPolicyUrl);
}

// This game has no ads: neither the gate nor the corner links to an advertising policy, and the corner's
// privacy link opens the page given to it (the local page installed with the game, in a real run).
TEST_F(CornerTest, WithoutAdsThereIsNoAdsLinkAnywhere) {
  Boot();
  Click(w, "PrivacyButton");
  // Looked up while the gate is open, so a missing object means that the link was not built, not
  // that its panel was still closed.
  EXPECT_EQ(SceneObject::FindByName("AdsPolicy"), nullptr);
  Click(w, "PrivacyClose");
  OpenCorner();
  EXPECT_EQ(SceneObject::FindByName("CornerAds"), nullptr);
  ASSERT_NE(SceneObject::FindByName("CornerPrivacy"), nullptr);
  Click(w, "CornerPrivacy");
  TypeYear(w, kGrownUp);
  ASSERT_EQ(w.Events("url").size(), 1u);
  EXPECT_EQ(w.Events("url")[0].Text("url"), AppSettings::Current().privacyPolicyUrl);
}

TEST_F(CornerTest, EverySettingIsStoredAndTracedAsItsPref) {
  Boot();
  OpenCorner();
  Click(w, "KioskOn");
  Click(w, "Limit 30");
  // The five clicks walk a ring made of "none" (-1) and the locale indices 0 to 12. From none,
  // Next gives 0 and then 1; Previous gives 0, then -1, then wraps to 12.
  Click(w, "SecondLanguageNext");
  Click(w, "SecondLanguageNext");
  Click(w, "SecondLanguagePrevious");
  Click(w, "SecondLanguagePrevious");
  Click(w, "SecondLanguagePrevious");  // round the ring: from none back to the last language
  EXPECT_EQ(PrefLines(ParentsCorner::KioskModeKey), std::vector<std::string>{"1"});
  EXPECT_EQ(PrefLines(PlayTime::PlayTimeLimitKey), std::vector<std::string>{"30"});
  // Five clicks must give five traced writes, so each step is stored at once and not only when the
  // corner closes.
  EXPECT_EQ(PrefLines(SecondLanguage::SecondLocaleIDKey), (std::vector<std::string>{"0", "1", "0", "-1", "12"}));
  EXPECT_TRUE(App::kioskMode());

  // The panel shows the choices it stored.
  auto* corner = SceneObject::FindByName("ParentsCornerPanel")->Get<ParentsCorner>();
  EXPECT_EQ(corner->secondLanguageName.text->text, Localization::AvailableLocales()[12].name);
  EXPECT_EQ(corner->kioskOnTile->color, corner->chosenColor);
  // The 30-minute tile sits at index 3 of the limit tiles. Checking index 0 as well shows that the
  // highlight is on the chosen tile and not on the whole row.
  EXPECT_EQ(corner->limitTiles[3]->color, corner->chosenColor);
  EXPECT_EQ(corner->limitTiles[0]->color, corner->otherColor);
  Click(w, "KioskOff");
  EXPECT_FALSE(App::kioskMode());
  EXPECT_EQ(PrefLines(ParentsCorner::KioskModeKey), (std::vector<std::string>{"1", "0"}));
}

// ---------------------------------------------------------------- the panel's words

TEST(UiTextsTest, EveryLanguageHasItsOwnWordsForEveryText) {
  using W = const char* UiTexts::*;
  // Pointers to members let one loop visit every text of every language. A text added to UiTexts
  // must be added here too.
  const W all[] = {&UiTexts::title, &UiTexts::kiosk, &UiTexts::on, &UiTexts::off, &UiTexts::limit,
                   &UiTexts::minutes, &UiTexts::playedToday, &UiTexts::secondLanguage, &UiTexts::none,
                   &UiTexts::privacy, &UiTexts::ads, &UiTexts::quit, &UiTexts::gateTitle, &UiTexts::language,
                   &UiTexts::grownUpsGate, &UiTexts::adsGate, &UiTexts::askGrownUp, &UiTexts::pressAgain,
                   &UiTexts::music, &UiTexts::voices, &UiTexts::effects, &UiTexts::low, &UiTexts::medium,
                   &UiTexts::high, &UiTexts::tapMode, &UiTexts::games, &UiTexts::gamesTitle,
                   &UiTexts::eraseAlbum, &UiTexts::eraseQuestion, &UiTexts::eraseYes, &UiTexts::eraseNo,
                   &UiTexts::children, &UiTexts::addChild, &UiTexts::removeChild, &UiTexts::removeQuestion,
                   &UiTexts::week, &UiTexts::weekTitle, &UiTexts::sevenDays, &UiTexts::fourWeeks,
                   &UiTexts::mostPlayed, &UiTexts::stickersEarned, &UiTexts::dailyLimit, &UiTexts::nameHint};
  // Dividing the two sizes compares the number of entries with the number of fields. This works
  // while UiTexts holds nothing but const char pointers, and as only counts are compared, each
  // text must be listed once.
  static_assert(sizeof(all) / sizeof(W) == sizeof(UiTexts) / sizeof(const char*), "a text left out of this test");
  // Whole sentences say something different in every language; short words ("No", "min") may agree.
  const W sentences[] = {&UiTexts::title, &UiTexts::quit, &UiTexts::gateTitle, &UiTexts::grownUpsGate,
                         &UiTexts::askGrownUp, &UiTexts::pressAgain, &UiTexts::eraseQuestion,
                         &UiTexts::removeQuestion, &UiTexts::weekTitle};
  const UiTexts& english = UiTextsFor("en");
  for (const Locale& locale : Localization::AvailableLocales()) {
    SCOPED_TRACE(locale.code);
    const UiTexts& t = UiTextsFor(locale.code);
    // The pointer is tested before it is read, so a text left null is reported as a failed
    // expectation instead of crashing the test.
    for (W words : all) EXPECT_TRUE(t.*words && *(t.*words));
    // English is the yardstick for the sentences below, so comparing it with itself would fail.
    if (locale.code == "en") continue;
    for (W words : sentences) EXPECT_STRNE(t.*words, english.*words);
  }
  // An unknown code falls back to the English texts, as the next check shows. A language without
  // an entry of its own would therefore still have non-empty words, and comparing the two counts
  // helps to catch it.
  EXPECT_EQ(UiTextLocales().size(), Localization::AvailableLocales().size());
  EXPECT_STREQ(UiTextsFor("xx").title, english.title);
}

TEST_F(CornerTest, ThePanelSpeaksTheActiveLanguage) {
  // Stored before Boot, because the test is about a language chosen in an earlier run. Index 8 is
  // the position of German in the locale list, the same index the voice tests use.
  Prefs::SetInt("LocaleIDKey", 8);  // German
  Boot();
  w.Run(0.5);  // the stored language applies once the localization has started
  ASSERT_EQ(Localization::Selected().code, "de");
  Click(w, "ParentsCornerButton");
  EXPECT_EQ(SceneObject::FindByName("PrivacyPanel")->FindChild("Title")->Get<Text>()->text,
            UiTextsFor("de").gateTitle);
  TypeYear(w, kGrownUp);
  SceneObject* panel = SceneObject::FindByName("ParentsCornerPanel");
  EXPECT_EQ(panel->FindChild("Title/Text")->Get<Text>()->text, "Elternecke");
  EXPECT_EQ(panel->FindChild("CornerQuit/Label")->Get<Text>()->text, "Beenden");
  EXPECT_EQ(panel->FindChild("Limit 10/Unit")->Get<Text>()->text, "Min.");
  EXPECT_EQ(panel->FindChild("SecondLanguageName/Label")->Get<Text>()->text, "Keine");
}

// FitText takes the preferred font size and the room in world units. It may lower the size but
// does not raise it above the preferred one.
TEST(FitTextTest, LongWordsShrinkToTheirRoomAndShortOnesKeepTheirSize) {
  World w;
  Text* t = w.engine.CreateObject("Label").Add<Text>();
  // The same label is reused for all three texts, so each call must work from the size passed in
  // and not from what the previous call left behind.
  FitText(*t, "Quit", 0.5f, 4);
  EXPECT_FLOAT_EQ(t->fontSize, 0.5f);
  FitText(*t, "Конфиденциальность", 0.5f, 4);
  EXPECT_LT(t->fontSize, 0.5f);
  EXPECT_LE(t->size.x, 4.0f + 1e-4f);
  FitText(*t, "家长专区：请输入您的出生年份", 0.5f, 6);  // wide letters count wide
  // The title has 14 full-width characters. If each is about as wide as the font size, 6 units of
  // room allow at most 6 / 14, or about 0.43, which is below the preferred 0.5.
  EXPECT_LT(t->fontSize, 6.0f / 14 + 1e-4f);
}

// ---------------------------------------------------------------- kiosk mode

struct KioskCase {
  const char* name;
  bool kiosk;
  // The two ways of leaving have separate expectations, so a failure shows which of them ignored
  // the mode.
  bool quitsOnBack, quitsOnClose;
};

// Joins the booted corner world with a table row, so the same steps run once for each mode.
class KioskTest : public CornerTest, public ::testing::WithParamInterface<KioskCase> {};

TEST_P(KioskTest, BackAndCloseRequestsQuitOnlyOutsideKioskMode) {
  const KioskCase& c = GetParam();
  Boot();
  App::SetKioskMode(c.kiosk);
  for (int press = 0; press < 2; ++press) {  // a second press, soon after the first, is what leaves
    // Each press gets a frame of its own, so the two are handled as separate presses.
    w.engine.QueueKey(Key::Back);
    w.Frames(1);
  }
  EXPECT_EQ(App::quitRequested(), c.quitsOnBack);
  // Cleared between the two checks. Otherwise the quit asked for by Back in the windowed case
  // would also satisfy the check of the close request.
  w.engine.quitRequested = false;
  App::CloseRequested();
  EXPECT_EQ(App::quitRequested(), c.quitsOnClose);
}

INSTANTIATE_TEST_SUITE_P(Cases, KioskTest,
                         ::testing::Values(KioskCase{"windowed", false, true, true},
                                           KioskCase{"kiosk", true, false, false}),
                         [](const ::testing::TestParamInfo<KioskCase>& i) { return std::string(i.param.name); });

TEST_F(CornerTest, InKioskModeOnlyTheCornersQuitEndsTheRun) {
  // Written before Boot, so the mode must come from the stored preference and not from a click in
  // the corner.
  Prefs::SetInt(ParentsCorner::KioskModeKey, 1);  // stored by an earlier run
  Boot();
  EXPECT_TRUE(App::kioskMode());
  App::CloseRequested();
  w.Frames(1);
  EXPECT_FALSE(App::quitRequested());
  EXPECT_TRUE(w.Logged("App: close request ignored (kiosk mode)"));
  OpenCorner();
  Click(w, "CornerQuit");
  EXPECT_TRUE(App::quitRequested());
  // Counts the traced events as well as the flag, so a quit reported twice, or one let through by
  // the earlier close request, would fail here.
  EXPECT_EQ(w.Events("quit").size(), 1u);
}

TEST_F(CornerTest, TheKioskPointerFollowsThePointerOnlyInKioskMode) {
  Boot();
  SceneObject* hand = SceneObject::FindByName("ParentsCorner")->FindChild("Hand");
  ASSERT_NE(hand, nullptr);
  // The pointer moves once before kiosk mode is on, which shows that movement alone does not bring
  // up the drawn hand.
  w.Move({2, 1, 0});
  w.Frames(1);
  EXPECT_FALSE(hand->activeInTree()) << "the system cursor shows outside kiosk mode";
  App::SetKioskMode(true);
  w.Move({-3, 2, 0});
  w.Frames(1);
  ASSERT_TRUE(hand->activeInTree());
  // The position is read from the hand's parent, which is the point that follows the pointer. The
  // hand's own transform may be offset from it, so the tip of the drawing and not its middle marks
  // the spot.
  const Vec3 tip = hand->parent()->transform.position();
  EXPECT_NEAR(tip.x, -3, 1e-3);
  EXPECT_NEAR(tip.y, 2, 1e-3);
  // The pointer's hand is drawn over everything, panels included.
  EXPECT_GT(hand->Get<Sprite>()->sortingOrder, 1000);
}

// ---------------------------------------------------------------- the daily limit

/// A run whose preferences live in a file, so a second run reads what the first one stored. Each run has
/// a context of its own, and the device's day is part of it.
struct FileRun {
  // The order matters: the day is set first, the file is loaded before the store is put in use,
  // and the first write comes last. What an earlier run stored is therefore in place before this
  // run changes anything.
  explicit FileRun(const std::filesystem::path& file) : store(file) {
    LocalDate::Override(kDay);
    store.Load();
    Prefs::Use(&store);
    Prefs::SetInt("FirstTime", 0);
  }
  // Kept apart from the constructor so that a test can write a limit or another preference in
  // between, before the menu scene starts.
  void Boot() {
    Scenes::RegisterAll(w.engine);
    w.engine.Boot(PlayTime::kMenuScene);
    w.Frames(2);
  }
  World w;
  PreferenceStore store;
};

// Gives each test a preference file under a directory named after the test, so tests of this
// fixture do not read each other's play time.
class PlayTimeTest : public ::testing::Test {
 protected:
  PlayTimeTest() {
    dir_ = std::filesystem::temp_directory_path() /
           ("kinnoli-playtime-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left, since an old count would change when
    // bedtime comes. The directory is not created here.
    std::filesystem::remove_all(dir_);
  }
  ~PlayTimeTest() override {
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path file() const { return dir_ / "prefs.txt"; }
  // Writes to the preferences in use at that moment, so a FileRun must exist already, and Boot
  // should follow. The limit is in minutes but the count in seconds: Limit(10, 590) leaves ten
  // seconds. The day is stored with the count so that it is taken as today's.
  static void Limit(int minutes, int usedSeconds) {
    Prefs::SetInt(PlayTime::PlayTimeLimitKey, minutes);
    Prefs::SetString(PlayTime::PlayTimeDayKey, kDay.Format("yyyy-MM-dd"));
    Prefs::SetInt(PlayTime::PlayTimeUsedKey, usedSeconds);
  }

  std::filesystem::path dir_;
};

TEST_F(PlayTimeTest, TheLimitCountsAcrossARestartAndANewDayOpensTheGamesAgain) {
  {
    // The inner block ends the first run before the second opens the same file, so only the file
    // carries the count over.
    FileRun first(file());
    Limit(10, 0);
    first.Boot();
    first.w.Run(540);  // nine minutes in the menu
    EXPECT_EQ(SceneName(), "MainMenu");
    EXPECT_NEAR(PlayTime::Find()->usedSeconds(), 540, 1);
  }  // ended without a goodbye: only what was stored on the way counts

  FileRun second(file());
  second.Boot();
  // Up to ten of the 540 seconds may be missing, namely those played after the last store. That
  // leaves between 60 and 70 seconds until the limit of 600.
  EXPECT_GE(PlayTime::Find()->usedSeconds(), 530);
  const double start = second.w.engine.time();
  while (SceneName() != PlayTime::GoodNightScene && second.w.engine.time() - start < 120) second.w.Frames(1);
  ASSERT_EQ(SceneName(), PlayTime::GoodNightScene) << "the limit did not carry over the restart";
  // In the worst case 600 - 530 = 70 seconds remain, and one more is allowed for the change of
  // scene. The loop before it stops after 120 seconds, so a limit that never comes fails the test
  // instead of hanging it.
  EXPECT_LE(second.w.engine.time() - start, 71);
  EXPECT_GE(Prefs::GetInt(PlayTime::PlayTimeUsedKey), 600);

  // Asleep, the count stands still; a menu return leads back to bed.
  second.w.Run(30);
  EXPECT_LE(PlayTime::Find()->usedSeconds(), 601);
  // Loads the menu directly, past any button, to show that the limit is enforced on arrival in the
  // menu as well as when the time runs out.
  SceneLoader::Load(PlayTime::kMenuScene);
  second.w.Frames(3);
  EXPECT_EQ(SceneName(), PlayTime::GoodNightScene);

  // Midnight: the day's count starts afresh and the games open again.
  LocalDate::Override(kNextDay);
  second.w.Frames(2);
  EXPECT_EQ(SceneName(), "MainMenu");
  EXPECT_EQ(Prefs::GetString(PlayTime::PlayTimeDayKey), "2026-12-24");
  EXPECT_EQ(Prefs::GetInt(PlayTime::PlayTimeUsedKey), 0);
  second.w.Run(60);
  EXPECT_EQ(SceneName(), "MainMenu");
}

TEST_F(PlayTimeTest, MidnightDuringPlayStartsTheNewDaysCount) {
  FileRun run(file());
  // Five seconds bring the count to 595. Had the 30 seconds after midnight been added to it, the
  // total would be 625, past the 600 allowed, and the run would be in the good-night scene.
  Limit(10, 590);
  run.Boot();
  run.w.Run(5);
  LocalDate::Override(kNextDay);
  run.w.Run(30);
  EXPECT_EQ(SceneName(), "MainMenu") << "yesterday's minutes ended today's play";
  EXPECT_NEAR(PlayTime::Find()->usedSeconds(), 30, 1);
}

// The week page's records follow the local day: a game across midnight counts on both days.
TEST_F(PlayTimeTest, AGameAcrossMidnightIsRecordedOnBothDays) {
  FileRun run(file());
  run.Boot();
  Click(run.w, "PlayDuckBoat");
  run.w.Run(90);
  LocalDate::Override(kNextDay);
  run.w.Run(60);
  // Called by hand because the run is still going when the records are read. It lets the play-time
  // object finish its bookkeeping first.
  PlayTime::Find()->OnEnd();
  const PreferenceStore& records = PlayRecord::Store();
  EXPECT_NEAR(PlayRecord::Seconds(records, kDay, "PlayDuckBoat"), 90, 2);
  EXPECT_NEAR(PlayRecord::Seconds(records, kNextDay, "PlayDuckBoat"), 60, 2);
  // The two seconds allow for the short time in the menu before the game opened.
  EXPECT_LE(PlayRecord::Seconds(records, kDay, PlayRecord::kMenu), 2) << "the game's time went to the menu";
}

TEST_F(PlayTimeTest, AHugeCountInAnEditedFileNeitherWrapsNorOpensAFreshDay) {
  // The fixture only names the directory, so it must be made before the file can be written by
  // hand.
  std::filesystem::create_directories(dir_);
  // Just below the largest int, with no limit set: counting on used to wrap round to a negative count,
  // which the next start read as nothing played today.
  std::ofstream(file()) << "kinnoli-prefs 1\ni\tFirstTime\t0\ns\tPlayTimeDay\t" << kDay.Format("yyyy-MM-dd")
                        << "\ni\tPlayTimeUsed\t2147483600\n";
  {
    FileRun first(file());
    first.Boot();
    first.w.Run(60);
    EXPECT_EQ(SceneName(), "MainMenu");
    // A whole day, 86400 seconds, is the least the count may show. A cap at that value passes,
    // while a wrapped or restarted count does not.
    EXPECT_GE(PlayTime::Find()->usedSeconds(), 24 * 60 * 60);
    // 30 minutes are 1800 seconds, far below the stored count, so the next start must find the
    // time already used up.
    PlayTime::SetLimitMinutes(30);  // a grown-up sets a limit
  }
  FileRun second(file());
  EXPECT_GE(Prefs::GetInt(PlayTime::PlayTimeUsedKey), 24 * 60 * 60);
  second.Boot();
  second.w.Run(1);
  EXPECT_EQ(SceneName(), PlayTime::GoodNightScene) << "today's play time started afresh";
}

// Lists the pieces that are still to be placed and are active now. The list is complete before any
// dragging starts, so finishing a piece does not disturb the loop over it. It holds plain pointers
// into the current scene and must be gathered anew for the next one.
std::vector<BoatSystem*> OpenPieces() {
  std::vector<BoatSystem*> out;
  for (BoatSystem* p : SceneObject::FindAll<BoatSystem>())
    if (!p->finish && p->enabledInTree()) out.push_back(p);
  return out;
}

TEST_F(PlayTimeTest, TheGameBeingPlayedRunsOnToItsEggBeforeGoodNight) {
  FileRun run(file());
  World& w = run.w;
  // The limit passes during the first of the four scenes, so the rest of the game is played with
  // the time already up.
  Limit(10, 595);  // five seconds left
  run.Boot();
  Click(w, "PlayDuckBoat");
  for (int scene = 0; scene < 4; ++scene) {
    w.Run(3.5);
    for (BoatSystem* p : OpenPieces()) {
      w.DragOntoTarget(*p, {}, 20);
      w.Run(0.5);
    }
    // The pause lets the next scene take over. It is left out after the last scene, where the test
    // checks first that bedtime has not cut in.
    if (scene < 3) w.Run(3);
  }
  ASSERT_TRUE(PlayTime::Find()->timeUp());
  EXPECT_NE(SceneName(), PlayTime::GoodNightScene) << "bedtime cut the game short";
  w.Run(4);
  SceneObject* egg = SceneObject::FindByName("PecahTelur");
  ASSERT_NE(egg, nullptr);
  w.Run(0.5);
  const Vec3 at = egg->transform.position();
  // Press and release are given at the same point with frames between them, so the egg receives a
  // tap and not a drag.
  w.Press(at);
  w.Frames(2);
  w.Release(at);
  w.Frames(1);
  EXPECT_FALSE(Prefs::GetString("UnlockedStickers").empty()) << "the sticker comes before bed";
  // Counted after the tap and before the wait, so the difference covers only the loads that follow
  // the egg.
  const size_t loads = w.Events("scene").size();
  w.Run(6.2);
  auto scenes = w.Events("scene");
  ASSERT_EQ(scenes.size(), loads + 1) << "one load after the egg: good night, no next duck-boat scene";
  EXPECT_EQ(scenes.back().Text("name"), PlayTime::GoodNightScene);
  EXPECT_EQ(SceneObject::FindByName("WinBoatHandler(Clone)"), nullptr);
  EXPECT_EQ(SceneObject::FindByName("BGM"), nullptr) << "the lullaby plays alone";
  EXPECT_EQ(w.Times("sound", "clip", "music/lullaby").size(), 1u);
}

TEST_F(PlayTimeTest, AGameWithNoEndOfItsOwnSaysGoodNightAfterAGraceTime) {
  FileRun run(file());
  // One second is left, so the limit passes inside the gallery and not in the menu, where bedtime
  // would come at once.
  Limit(10, 599);
  run.Boot();
  Click(run.w, "PlaySoundGallery");
  run.w.Run(2);
  ASSERT_EQ(SceneName(), "SoundGallery");
  const float grace = PlayTime::Find()->graceSeconds;
  // Time is up about one second into the two already run, so this stops some four seconds short of
  // the grace time. The ten seconds after it go clearly past the end.
  run.w.Run(grace - 5);
  EXPECT_EQ(SceneName(), "SoundGallery");
  run.w.Run(10);
  EXPECT_EQ(SceneName(), PlayTime::GoodNightScene);
}

TEST_F(PlayTimeTest, AtBedtimeAGrownUpsPassOpensTheCornerAndAFreshAllowance) {
  FileRun run(file());
  World& w = run.w;
  // The whole allowance is used before Boot, so the run goes to bed without any play.
  Limit(10, 600);
  run.Boot();
  w.Frames(2);
  ASSERT_EQ(SceneName(), PlayTime::GoodNightScene);
  // The gear is the only button a child can reach here.
  int buttons = 0;
  // Adds one for each button that is active together with its parents, so buttons inside closed
  // panels do not count.
  for (Button* b : SceneObject::FindAll<Button>()) buttons += b->owner().activeInTree();
  EXPECT_EQ(buttons, 1);

  Click(w, "ParentsCornerButton");
  TypeYear(w, std::to_string(kDay.year - 6));
  EXPECT_FALSE(IsActive("ParentsCornerPanel"));
  EXPECT_TRUE(PlayTime::Find()->timeUp());
  Click(w, "CallParentClose");
  TypeYear(w, kGrownUp);
  EXPECT_TRUE(IsActive("ParentsCornerPanel"));
  // The allowance comes with the pass itself, before the corner is closed or any setting in it is
  // touched.
  EXPECT_FALSE(PlayTime::Find()->timeUp());
  Click(w, "CornerClose");
  w.Frames(2);
  EXPECT_EQ(SceneName(), "MainMenu");
  // The count was already at the limit of 600 seconds, so another minute in the menu is possible
  // only if the pass has raised what is allowed.
  w.Run(60);
  EXPECT_EQ(SceneName(), "MainMenu") << "the pass did not open new games";
  EXPECT_EQ(Prefs::GetInt(PlayTime::PlayTimeGrantedKey), 600);
}

// The fruit game reports its game over with the seconds its final score stays on screen.
TEST_F(PlayTimeTest, AGameOverWithTimeUpLeadsToBedOnceTheScoreHasBeenSeen) {
  FileRun run(file());
  Limit(10, 590);
  run.Boot();
  Click(run.w, "PlaySoundGallery");  // a game scene, standing in for the fruit game
  run.w.Frames(2);
  // Put far beyond the length of this test, so that the reported game over and not the grace time
  // is what ends play.
  PlayTime::Find()->graceSeconds = 1000;
  EXPECT_FALSE(GameEnd::Finished(4)) << "before the limit a game over changes nothing";
  // 590 seconds used plus 11 make 601, just past the limit of 600.
  run.w.Run(11);
  ASSERT_TRUE(PlayTime::Find()->timeUp());
  ASSERT_TRUE(GameEnd::Finished(4));
  EXPECT_TRUE(GameEnd::Finished(4)) << "a second report is answered the same and asks nothing new";
  // The reported four seconds are checked from both sides: at 3.9 the game still shows, and at 4.1
  // the good-night scene has come.
  run.w.Run(3.9);
  EXPECT_EQ(SceneName(), "SoundGallery");
  run.w.Run(0.2);
  EXPECT_EQ(SceneName(), PlayTime::GoodNightScene);
  // Two game overs were reported, yet bedtime must be logged once.
  EXPECT_EQ(run.w.CountLogs("PlayTime: good night"), 1);
}

TEST_F(PlayTimeTest, TheFamilysMusicSwitchSilencesTheLullaby) {
  FileRun run(file());
  Limit(10, 600);
  // Set before Boot like the limit, so the switch is already off when the good-night scene starts.
  Prefs::SetInt("MusicStatus", 0);
  run.Boot();
  run.w.Frames(3);
  ASSERT_EQ(SceneName(), PlayTime::GoodNightScene);
  EXPECT_TRUE(run.w.Times("sound", "clip", "music/lullaby").empty());
}

TEST(GameEndTest, WithoutAListenerOrBeforeTheLimitPlayGoesOn) {
  // The listener is shared state, so the test begins by removing any that is set.
  GameEnd::SetListener({});
  EXPECT_FALSE(GameEnd::Finished());
  float asked = -1;
  GameEnd::SetListener([&](float after) {
    asked = after;
    return true;
  });
  EXPECT_TRUE(GameEnd::Finished(3));
  // The listener gets the seconds exactly as the game reported them, and its answer is what
  // Finished returns.
  EXPECT_EQ(asked, 3);
  // The listener holds a reference to the local variable asked, so it must be removed before the
  // test returns.
  GameEnd::SetListener({});
}

// ---------------------------------------------------------------- names in two languages

struct VoiceCase {
  const char* name;
  const char* phrase;
  int second;  ///< locale index or SecondLanguage::kNone
  // The clips expected in playing order. One entry means that the phrase is not said again.
  std::vector<std::string> heard;
};

// Sets up a single voice in an otherwise empty scene. Three phrases have one-second clips in
// English and German only, so the tests know exactly when a clip ends and which languages have no
// recording.
class VoiceWorld : public ::testing::Test {
 protected:
  VoiceWorld() {
    for (const char* clip : {"voice/en/animal_duck", "voice/de/animal_duck", "voice/en/praise_0", "voice/de/praise_0",
                             "voice/en/number_3", "voice/de/number_3"})
      AudioClips::Register(clip, 1.0f);
    w.AddScene(0, "Voices", [this] {
      SceneObject& o = RunContext::Current().RunningEngine().CreateObject("AnimalName(Clone)");
      o.Add<AudioSource>();
      voice = o.Add<LocalizedAudioChanger>();
      // The order fixes the indices the tests pass to PlayThisClip: 0 is the duck, 1 the praise, 2
      // the number.
      voice->clips = {"animal_duck", "praise_0", "number_3"};
    });
    w.engine.Boot(0);
    w.Frames(1);
  }
  // Pairs each sound event with its time, so a test can check both the order of the clips and the
  // gap between them.
  std::vector<std::pair<double, std::string>> Heard() const {
    std::vector<std::pair<double, std::string>> out;
    for (const TraceEvent& e : w.Events("sound")) out.emplace_back(e.t, e.Text("clip"));
    return out;
  }
  World w;
  LocalizedAudioChanger* voice = nullptr;
};

class SecondLanguageTest : public VoiceWorld, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(SecondLanguageTest, ANameFollowsInTheSecondLanguageAfterAPause) {
  const VoiceCase& c = GetParam();
  SecondLanguage::Set(c.second);
  // One side is made a std::string so that the text is compared and not the address of a literal.
  // Any phrase not named here falls to index 0, so a new phrase needs a branch of its own.
  const int index = c.phrase == std::string("praise_0") ? 1 : c.phrase == std::string("number_3") ? 2 : 0;
  const double said = w.engine.time();
  voice->PlayThisClip(index);
  w.Run(5);
  auto heard = Heard();
  std::vector<std::string> clips;
  for (auto& [t, clip] : heard) clips.push_back(clip);
  EXPECT_EQ(clips, c.heard);
  if (heard.size() == 2) {
    // The first clip lasts one second and the pause starts when it ends, so the second begins at
    // 1.0 plus kPause after the request.
    EXPECT_NEAR(heard[1].first - said, 1.0 + SecondLanguage::kPause, 0.02);
  }
}

// Besides the two names repeated in German, the rows cover each reason for silence: no second
// language, a second language equal to the active one, a phrase that is not a name, and a locale
// (3) without a registered clip.
INSTANTIATE_TEST_SUITE_P(
    Cases, SecondLanguageTest,
    ::testing::Values(VoiceCase{"animal_then_german", "animal_duck", 8, {"voice/en/animal_duck", "voice/de/animal_duck"}},
                      VoiceCase{"number_then_german", "number_3", 8, {"voice/en/number_3", "voice/de/number_3"}},
                      VoiceCase{"no_second_language", "animal_duck", SecondLanguage::kNone, {"voice/en/animal_duck"}},
                      VoiceCase{"same_language_once", "animal_duck", 0, {"voice/en/animal_duck"}},
                      VoiceCase{"praise_stays_active", "praise_0", 8, {"voice/en/praise_0"}},
                      VoiceCase{"no_recording_once", "animal_duck", 3, {"voice/en/animal_duck"}}),
    [](const ::testing::TestParamInfo<VoiceCase>& i) { return std::string(i.param.name); });

TEST_F(VoiceWorld, ANewPhraseTakesTheVoiceBeforeThePendingName) {
  SecondLanguage::Set(8);
  voice->PlayThisClip(0);
  // At 1.2 seconds the one-second clip has been over for 0.2, which falls inside the pause. The
  // new phrase must drop the waiting German duck and still get its own German repeat.
  w.Run(1.2);  // the duck's name has ended; its German name is still waiting
  voice->PlayThisClip(2);
  w.Run(5);
  std::vector<std::string> clips;
  for (auto& [t, clip] : Heard()) clips.push_back(clip);
  EXPECT_EQ(clips, (std::vector<std::string>{"voice/en/animal_duck", "voice/en/number_3", "voice/de/number_3"}));
}

TEST(SecondLanguageStoreTest, OnlyLocalesOrNoneAreStored) {
  World w;
  // An index outside the list is stored as none and is not clamped to the last locale.
  SecondLanguage::Set(99);
  EXPECT_EQ(SecondLanguage::Index(), SecondLanguage::kNone);
  SecondLanguage::Set(4);
  EXPECT_EQ(SecondLanguage::Index(), 4);
  // Written past Set, so Index has to check the range when reading too. The valid indices are 0 to
  // 12, which makes 13 the first one outside.
  Prefs::SetInt(SecondLanguage::SecondLocaleIDKey, 13);  // a store from elsewhere
  EXPECT_EQ(SecondLanguage::Index(), SecondLanguage::kNone);
  EXPECT_FALSE(SecondLanguage::IsSpokenName("praise_1"));
  // A prefix with nothing after it names nothing, while further underscores, as in the fire truck
  // below, belong to the name.
  EXPECT_FALSE(SecondLanguage::IsSpokenName("animal_"));
  EXPECT_TRUE(SecondLanguage::IsSpokenName("vehicle_fire_truck"));
}

// ---------------------------------------------------------------- the runner's interface

TEST(KioskCommandLineTest, TheFlagAndTheScriptCommandsParse) {
  auto parsed = Headless::ParseCommandLine({"--headless", "--kiosk"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_TRUE(parsed.options->kiosk);
  // The flag takes no value, so a form with one is refused as a whole and not read as the plain
  // flag.
  EXPECT_FALSE(Headless::ParseCommandLine({"--kiosk=1"}).options);
  auto dated = Headless::ParseCommandLine({"--date", "2027-01-05"});
  ASSERT_TRUE(dated.options) << dated.error;
  EXPECT_EQ(dated.options->date, (LocalDate{2027, 1, 5}));
  EXPECT_EQ(Headless::ParseCommandLine({"--date", "2027-02-30"}).error, "--date: \"2027-02-30\" is not a day YYYY-MM-DD");

  auto script = Headless::ParseScript("at 2 close\nat 3 date 2028-02-29\n");
  ASSERT_TRUE(script.ok()) << script.error;
  ASSERT_EQ(script.commands.size(), 2u);
  EXPECT_EQ(script.commands[0].kind, Headless::CommandKind::Close);
  EXPECT_EQ(script.commands[1].kind, Headless::CommandKind::Date);
  // 2028 is a leap year, so the 29th of February is accepted here, while the same day in 2027 is
  // among the refused lines below.
  EXPECT_EQ(script.commands[1].year, 2028);
  EXPECT_EQ(script.commands[1].month, 2);
  EXPECT_EQ(script.commands[1].day, 29);
  // The lines cover a day that does not exist, missing zero padding, a missing date, month 13, a
  // plus sign filling one of the four year places, and an extra word after a command that takes
  // none.
  for (const char* bad : {"at 1 date 2027-02-29", "at 1 date 2027-1-1", "at 1 date", "at 1 date 2027-13-01",
                          "at 1 date +027-01-01", "at 1 close now"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Headless::ParseScript(bad).ok());
  }
}

// A whole run from its flags: --kiosk keeps Back and the close request from ending it; --date is the day.
TEST(KioskRunTest, TheFlagHoldsTheRunOpenAndTheDateIsTheDays) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("kinnoli-kiosk-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The two presses are half a second apart, close enough to count as the pair that leaves the
  // menu. The close request follows at 6, for a run that is still open then.
  std::ofstream(dir / "input.script") << "at 5 key back\nat 5.5 key back\nat 6 close\n";
  auto traceOf = [&](bool kiosk) {
    Headless::Options o;
    // Past the last scripted command at 6, so a run that is not ended earlier gets to handle all
    // of them.
    o.until = 8;
    o.kiosk = kiosk;
    o.date = LocalDate{2030, 7, 14};
    o.scriptPath = (dir / "input.script").string();
    return RunToTrace(o, dir, kiosk ? "kiosk" : "windowed");
  };
  const std::string windowed = traceOf(false);
  // The time in the event ties the quit to the second press at 5.5. The first press at 5 must not
  // quit, and the close request at 6 comes too late to be the cause.
  EXPECT_NE(windowed.find("{\"t\":5.5,\"kind\":\"quit\"}"), std::string::npos) << "Back in the menu quits";
  const std::string kiosk = traceOf(true);
  EXPECT_EQ(kiosk.find("\"kind\":\"quit\""), std::string::npos) << "kiosk mode let Back or a close request quit";
  EXPECT_NE(kiosk.find("MainMenu: Back ignored (kiosk mode)"), std::string::npos);
  EXPECT_NE(kiosk.find("App: close request ignored (kiosk mode)"), std::string::npos);
  EXPECT_NE(kiosk.find("\"key\":\"PlayTimeDay\",\"value\":\"2030-07-14\""), std::string::npos);
  // Checked after the kiosk run, which comes second on purpose: in the other order the windowed
  // run could have reset the mode and hidden a leak.
  EXPECT_FALSE(App::kioskMode()) << "kiosk mode outlived its run";
  EXPECT_FALSE(LocalDate::Now() == (LocalDate{2030, 7, 14})) << "the run's day outlived it";
  std::filesystem::remove_all(dir);
}

}  // namespace
