// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, menu, delayed actions, analytics readiness, close button and scene transition.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/analytics_init.h"
#include "app/backsound.h"
#include "app/closing_script.h"
#include "app/main_menu.h"
#include "app/splash.h"
#include "app/text_fader.h"
#include "app/wait_system.h"
#include "platform/core/animation.h"
#include "platform/services/device.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "platform/services/locale.h"
#include "scenes/builders.h"
#include "scenes/content.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// ---------------------------------------------------------------- WaitSystem

class Host : public Component {};

// A delay of 0 is still deferred: the counter is 0 when Wait returns and 1 after the next frame.
// Code that follows a Wait call may therefore rely on running before the callback.
TEST(WaitSystemTest, ZeroDelayNeverRunsInsideTheCall) {
  World w;
  w.AddScene(0, "A", [] { RunContext::Current().RunningEngine().CreateObject("Host").Add<Host>(); });
  w.engine.Boot(0);
  auto* host = SceneObject::FindByName("Host")->Get<Host>();
  int ran = 0;
  WaitSystem::Wait(host, 0, [&] { ++ran; });
  EXPECT_EQ(ran, 0);
  w.Frames(1);
  EXPECT_EQ(ran, 1);
}

// Both waits last 1 s and the scene changes before either is due. The first callback records the
// scene active when it fires, so "B" shows that the wait crossed the load. The absence of "local"
// shows that a wait is cancelled along with its host.
TEST(WaitSystemTest, WaitsOnAPersistentHostFireInTheNextSceneAndDieWithTheirHost) {
  World w;
  w.AddScene(0, "A", [] {
    auto& e = RunContext::Current().RunningEngine();
    e.CreateObject("Keeper").Add<Host>();
    e.CreateObject("Local").Add<Host>();
  });
  w.AddScene(1, "B", [] {});
  w.engine.Boot(0);
  // This has to come before Load(1). Otherwise the Keeper would go with scene A, and its wait with
  // it.
  KeepAcrossScenes(SceneObject::FindByName("Keeper"));
  std::vector<std::string> fired;
  WaitSystem::Wait(SceneObject::FindByName("Keeper")->Get<Host>(), 1,
                   [&] { fired.push_back(SceneLoader::Active().name); });
  WaitSystem::Wait(SceneObject::FindByName("Local")->Get<Host>(), 1, [&] { fired.push_back("local"); });
  SceneLoader::Load(1);
  w.Run(1.5);
  EXPECT_EQ(fired, (std::vector<std::string>{"B"}));
}

// ---------------------------------------------------------------- TextFader and SliderBack

TEST(TextFaderTest, EachFadeEndsOnItsColourAndTheCycleRepeats) {
  World w;
  Text* label = nullptr;
  w.AddScene(0, "A", [&] {
    auto& o = RunContext::Current().RunningEngine().CreateObject("Hint");
    label = o.Add<Text>();
    // The test gives the fader only a target colour, so this starting black is what the back fade
    // has to return to.
    label->color = {0, 0, 0, 1};
    auto* f = o.Add<TextFader>();
    f->textComponent = label;
    f->targetColor = {1, 0, 0, 1};
  });
  w.engine.Boot(0);
  w.Run(1.1);  // first fade done, now holding
  EXPECT_EQ(label->color, (Color{1, 0, 0, 1}));
  // 3.1 s have now run in total. The comparison is exact, so a fade has to land on its end colour
  // and not on the last blended step before it.
  w.Run(2.0);  // back fade done
  EXPECT_EQ(label->color, (Color{0, 0, 0, 1}));
  // At 4.6 s a fader that ran only once would still show red 0. A value above 0.1 means that the
  // next fade towards red is under way.
  w.Run(1.5);  // cycling again
  EXPECT_GT(label->color.r, 0.1f);
}

TEST(SliderBackTest, OnlyAFullSliderLeavesAndTheMenuWins) {
  World w;
  Slider* slider = nullptr;
  w.AddScene(0, "Game", [&] {
    auto& o = RunContext::Current().RunningEngine().CreateObject("Progress");
    slider = o.Add<Slider>();
    slider->maxValue = 1;
    // Just short of maxValue, so a check that rounds or accepts "nearly full" would leave the
    // scene during the five frames below.
    slider->value = 0.9999f;
    o.Add<SliderBack>()->ProgressSlider = slider;
  });
  w.AddScene(1, "Menu", [] {});
  // Scene 5 exists so that a load of it would succeed and show up as the wrong index.
  w.AddScene(5, "Five", [] {});
  w.engine.Boot(0);
  w.Frames(5);
  EXPECT_EQ(SceneLoader::Active().buildIndex, 0);
  slider->value = 1;
  w.Frames(2);
  EXPECT_EQ(SceneLoader::Active().buildIndex, 1);
}

// ---------------------------------------------------------------- analytics readiness

TEST(AnalyticsInitTest, EarlyEventsFlushInOrderAtReadinessAndLaterOnesGoStraightOut) {
  World w;
  w.AddScene(0, "A", [] { RunContext::Current().RunningEngine().CreateObject("Analytics").Add<AnalyticsInit>(); });
  w.engine.Boot(0);
  // No time has passed since Boot, so the readiness check is not through yet and these three
  // events have to be queued.
  for (const char* e : {"one", "two", "three"}) AnalyticsInit::LogEvent(e);
  EXPECT_EQ(w.CountLogs("[Tallyo] Tallyo belum siap, antrikan event: two"), 1);
  w.Run(1);
  ASSERT_TRUE(AnalyticsInit::IsReady());
  EXPECT_TRUE(w.Logged("✅ Tallyo initialized successfully."));
  AnalyticsInit::LogEvent("four");
  // The queue is emptied during Run(1), before "four" is logged, so the full list checks both the
  // order within the queue and that queued events precede direct ones.
  EXPECT_EQ(Analytics::Service().SentEvents(), (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_TRUE(w.Logged("[Tallyo] Flushed queued event: three"));
  EXPECT_TRUE(w.Logged("[Tallyo] Logged event: four"));
  EXPECT_EQ(AnalyticsInit::PendingCount(), 0u);
}

TEST(AnalyticsInitTest, FailedCheckKeepsQueuingAndSurvivesSceneLoads) {
  AnalyticsOptions opts;
  opts.forcedStatus = DependencyStatus::UnavailableMissing;
  World w(opts);
  w.AddScene(0, "A", [] { RunContext::Current().RunningEngine().CreateObject("Analytics").Add<AnalyticsInit>(); });
  w.AddScene(1, "B", [] {});
  w.engine.Boot(0);
  SceneLoader::Load(1);
  w.Run(1);
  // Scene B creates nothing, so finding the object here means that it carried itself over the
  // load.
  EXPECT_NE(SceneObject::FindByName("Analytics"), nullptr);
  EXPECT_FALSE(AnalyticsInit::IsReady());
  EXPECT_TRUE(w.Logged("❌ Could not resolve all Tallyo dependencies: UnavailableMissing", "error"));
  AnalyticsInit::LogEvent("a");
  AnalyticsInit::LogEvent("b");
  EXPECT_EQ(w.CountLogs("[Tallyo] Tallyo belum siap, antrikan event: b"), 1);
  EXPECT_EQ(AnalyticsInit::PendingCount(), 2u);
  // The check never comes back: an afternoon's events must not pile up in memory.
  for (size_t i = 0; i < 3 * AnalyticsInit::kMaxPending; ++i) AnalyticsInit::LogEvent("e" + std::to_string(i));
  // Two events were waiting and 3 * kMaxPending more were offered, yet the count stops at
  // kMaxPending. The test fixes the size of the queue, not which events are given up.
  EXPECT_EQ(AnalyticsInit::PendingCount(), AnalyticsInit::kMaxPending);
  int told = 0;
  // Each matching log line adds 1. The notice has to appear once in all, although 2 * kMaxPending
  // + 2 events went over the limit.
  for (auto& e : w.Events("log")) told += e.Text("text").find("events are waiting for the service") != std::string::npos;
  EXPECT_EQ(told, 1);
}

TEST(AnalyticsInitTest, FailedSendsAreLoggedAndDropped) {
  AnalyticsOptions opts;
  // This makes both routes fail: "early" while the queue is flushed and "late" when it is sent
  // directly. Neither may go back into the queue, or it would be retried and counted as pending.
  opts.failSends = true;
  World w(opts);
  w.AddScene(0, "A", [] { RunContext::Current().RunningEngine().CreateObject("Analytics").Add<AnalyticsInit>(); });
  w.engine.Boot(0);
  AnalyticsInit::LogEvent("early");
  w.Run(1);
  AnalyticsInit::LogEvent("late");
  int errors = 0;
  for (auto& e : w.Events("log"))
    if (e.Text("level") == "error" && (e.Text("text").starts_with("[Tallyo] Failed to flush event 'early'") ||
                                       e.Text("text").starts_with("[Tallyo] Error logging event 'late'")))
      ++errors;
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(AnalyticsInit::PendingCount(), 0u);
}

TEST(EngineAnalyticsDisablerTest, SwitchesEverythingOff) {
  EngineAnalyticsDisabler::OnRuntimeMethodBeforeSceneLoad();
  const PlatformStatistics& s = EnginePlatformStatistics();
  // The chain is false only if all four switches are off. limitUserTracking is checked apart
  // because it is the one that has to be on.
  EXPECT_FALSE(s.usageStatistics || s.deviceStatistics || s.initializeOnStartup || s.performanceReporting);
  EXPECT_TRUE(s.limitUserTracking);
}

// ---------------------------------------------------------------- start-up screen

struct SplashScene {
  // Null until Boot runs Build as the scene's builder. Read it only while the splash scene is
  // loaded: the menu replaces that scene at about 4 s, and the latest look in these tests is at
  // 3.05 s.
  Splash* splash = nullptr;
  void Build(bool withAnalytics) {
    auto& e = RunContext::Current().RunningEngine();
    if (withAnalytics) e.CreateObject("Analytics").Add<AnalyticsInit>();
    auto& s = e.CreateObject("Splash");
    s.Add<AudioSource>();
    splash = s.Add<Splash>();
    // Makes a named object in its starting state. The face begins with the smile and the open
    // right eye showing, while the syllables and the wink are hidden.
    auto part = [&](const char* name, bool on) {
      auto& o = e.CreateObject(name);
      o.SetActive(on);
      return Ref<SceneObject>(&o);
    };
    splash->Smile = part("Smile", true);
    splash->SyllableOne = part("SyllableOne", false);
    splash->SyllableTwo = part("SyllableTwo", false);
    splash->SyllableThree = part("SyllableThree", false);
    auto& head = e.CreateObject("Head");
    head.Add<AnimationController>();
    splash->Head = &head;
    splash->RightEye = part("RightEye", true);
    splash->RightEyeWink = part("RightEyeWink", false);
    // The timings expected below rest on these lengths: three clips of 0.5 s, started at 1 s, end
    // at 2.5 s. Changing a length moves the wink and the menu too.
    for (int i = 0; i < 3; ++i) {
      AudioClips::Register("jingle_" + std::to_string(i), 0.5f);
      splash->audioClipArray.push_back(AudioClips::Get("jingle_" + std::to_string(i)));
    }
  }
};

// Gives the time of the first load of the menu, or -1 if it has not opened, since 0 would be a
// possible time.
double MenuTime(World& w) {
  auto t = w.Times("scene", "name", "Menu");
  return t.empty() ? -1 : t.front();
}

TEST(SplashTest, JingleThenWinkThenMenuWhenAnalyticsIsAlreadyReady) {
  World w;
  SplashScene s;
  w.AddScene(0, "Splash", [&] { s.Build(true); });
  w.AddScene(1, "Menu", [] {});
  w.engine.Boot(0);
  w.Run(6);
  auto sounds = w.Events("sound");
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_NEAR(sounds[0].t, 1.0, 0.02);
  EXPECT_NEAR(sounds[1].t, 1.5, 0.02);
  EXPECT_NEAR(sounds[2].t, 2.0, 0.02);
  auto wink = w.Times("trigger", "trigger", "HeadWink");
  ASSERT_EQ(wink.size(), 1u);
  // The last clip starts at 2.0 s and ends at 2.5 s, so the wink is triggered 0.4 s after the
  // jingle.
  EXPECT_NEAR(wink[0], 2.9, 0.02);
  // 1 s + three 0.5 s clips + 1.5 s of smile and wink.
  EXPECT_NEAR(MenuTime(w), 4.0, 0.04);
}

TEST(SplashTest, AnalyticsNeverReadyOpensTheMenuAfterTheTimeout) {
  AnalyticsOptions opts;
  opts.forcedStatus = DependencyStatus::UnavailableOther;
  World w(opts);
  SplashScene s;
  w.AddScene(0, "Splash", [&] { s.Build(true); });
  w.AddScene(1, "Menu", [] {});
  w.engine.Boot(0);
  // Well past the 4.0 s at which the menu opens when analytics is ready, so a menu still closed
  // here means that the splash is waiting.
  w.Run(6.5);
  EXPECT_EQ(MenuTime(w), -1);
  w.Run(1);
  // The wait is bounded: the menu opens at 7.0 s, 3 s later than in the ready case, even though
  // the service never comes up.
  EXPECT_NEAR(MenuTime(w), 7.0, 0.05);
}

TEST(SplashTest, ShowsOneSyllableAtATimeAndEndsOnTheSmile) {
  World w;
  SplashScene s;
  w.AddScene(0, "Splash", [&] { s.Build(true); });
  w.AddScene(1, "Menu", [] {});
  w.engine.Boot(0);
  w.Run(1.75);  // inside the second syllable
  EXPECT_FALSE(s.splash->Smile->active());
  EXPECT_FALSE(s.splash->SyllableOne->active());
  EXPECT_TRUE(s.splash->SyllableTwo->active());
  w.Run(1.3);  // at 3.05 s: winking
  EXPECT_TRUE(s.splash->Smile->active());
  EXPECT_FALSE(s.splash->SyllableThree->active());
  EXPECT_TRUE(s.splash->RightEyeWink->active());
  EXPECT_FALSE(s.splash->RightEye->active());
}

// The brand's name, said by the voice of the language the run speaks: the stored choice, or on a first
// start the device's language; English where that language's clips are not on this machine (a web
// page's other languages come later, in their packs).
struct JingleCase {
  const char* name;
  int stored;  ///< "LocaleIDKey", -1 for none
  std::vector<std::string> device;
  // Decides only whether the German files exist. Their clip names are registered in either case.
  bool germanOnDisk;
  const char* said;  ///< the locale of the three clips heard
};

// GoogleTest finds this through the namespace of JingleCase and prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const JingleCase& c, std::ostream* os) { *os << c.name; }

class SplashJingleTest : public ::testing::TestWithParam<JingleCase> {};

TEST_P(SplashJingleTest, IsSaidInTheRunsLanguage) {
  const JingleCase& c = GetParam();
  World w;
  Scenes::RegisterContent();
  // The process id keeps test processes running at the same time out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kinnoli-jingle-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (int i = 0; i < 3; ++i) {
    const std::string file = (dir / ("jingle_" + std::to_string(i) + ".ogg")).string();
    // The content is not real audio; the clip's length is passed to RegisterFile separately. The
    // temporary stream closes at the end of the statement, so the file is complete before it is
    // registered.
    if (c.germanOnDisk) std::ofstream(file) << "ogg";
    AudioClips::RegisterFile("voice/de/jingle_" + std::to_string(i), 0.3f, file);
  }
  if (c.stored >= 0) Prefs::SetInt("LocaleIDKey", c.stored);
  // The stored choice and the device's languages are both in place before Boot, so the splash can
  // see them from its start.
  Localization::SetSystemLanguages(c.device);
  w.AddScene(0, "Splash", Scenes::BuildSplash);
  w.AddScene(1, "Menu", [] {});
  w.engine.Boot(0);
  w.Run(3);
  std::filesystem::remove_all(dir);
  std::vector<std::string> heard;
  for (const auto& e : w.Events("sound")) heard.push_back(e.Text("clip"));
  const std::string voice = std::string("voice/") + c.said + "/jingle_";
  // Comparing the whole list also rules out a fourth sound, a wrong order, or a jingle that mixes
  // two languages.
  EXPECT_EQ(heard, (std::vector<std::string>{voice + "0", voice + "1", voice + "2"}));
}

// Stored 0 wins over a German device, so 0 is a real choice and "nothing stored" has to be written
// as -1. The unknown 99 ends in English. The case names become part of the test names, so they may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Languages, SplashJingleTest,
    ::testing::Values(JingleCase{"StoredGerman", 8, {}, true, "de"},
                      JingleCase{"FirstStartOnAGermanDevice", -1, {"de_DE"}, true, "de"},
                      JingleCase{"StoredEnglishOnAGermanDevice", 0, {"de_DE"}, true, "en"},
                      JingleCase{"GermanClipsNotHereYet", 8, {}, false, "en"},
                      JingleCase{"StoredNonsense", 99, {}, true, "en"}),
    [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------- main menu

struct MenuWorld {
  World w;
  // Written each time scene 1 is built, so it is null before Boot and stale once another scene has
  // replaced the menu.
  MainMenu* menu = nullptr;
  MenuWorld() {
    // The builder keeps this pointer and runs again on later loads, so a MenuWorld must stay where
    // it was created and not be copied or moved.
    w.AddScene(1, "Menu", [this] {
      auto& e = RunContext::Current().RunningEngine();
      e.CreateObject("BGM").Add<Backsound>();
      auto& panel = e.CreateObject("LocaleSelectorPanel");
      // Hidden at first, because the tests take finding the panel by name as the sign that the
      // menu opened it.
      panel.SetActive(false);
      menu = e.CreateObject("Menu").Add<MainMenu>();
      menu->LocaleSelectorPanel = &panel;
      menu->WinBoatHandler = Template{"WinBoatHandler", [](SceneObject& o) { o.tag = "WinPrefab"; }};
    });
    // With every index from 2 to 150 present, a draw outside an entry's range still loads a scene,
    // and the test sees the wrong number.
    for (int i = 2; i <= 150; ++i) w.AddScene(i, "Scene " + std::to_string(i), [] {});
    for (const char* n : {"WatermelonGame", "Card Galeri", "Puzzle", "SoundGallery", "AnimalName"})
      w.AddScene(-1, n, [] {});
  }
  // Undoes the override made by the frame rate test, so that it does not reach the next MenuWorld.
  ~MenuWorld() { DeviceInfo::OverrideMemorySize(0); }
};

TEST(MainMenuTest, FirstStartOpensTheLanguagePanelOnceAndStoresTheFlag) {
  MenuWorld m;
  m.w.engine.Boot(1);
  m.w.Frames(1);
  EXPECT_TRUE(SceneObject::FindByName("LocaleSelectorPanel"));
  // The fallback is 1, so reading 0 proves that the flag was really stored.
  EXPECT_EQ(Prefs::GetInt("FirstTime", 1), 0);
  // Loading the scene again builds a new menu and a new hidden panel, while the stored flag
  // remains. This stands in for a later start.
  SceneLoader::Load(1);
  m.w.Frames(2);
  EXPECT_FALSE(SceneObject::FindByName("LocaleSelectorPanel"));
  EXPECT_TRUE(m.w.Logged("Selamat datang kembali!", "info"));
}

TEST(MainMenuTest, AnyOtherFirstTimeValueCountsAsALaterRun) {
  // 0 is what a first start leaves behind. 2 and -1 show that "not 0" is not enough to count as a
  // first start.
  for (int stored : {0, 2, -1}) {
    MenuWorld m;
    Prefs::SetInt("FirstTime", stored);
    m.w.engine.Boot(1);
    m.w.Frames(1);
    EXPECT_FALSE(SceneObject::FindByName("LocaleSelectorPanel")) << stored;
    // The menu has to leave an unexpected value as it is and not tidy it to 0.
    EXPECT_EQ(Prefs::GetInt("FirstTime"), stored);
  }
}

TEST(MainMenuTest, FrameRateFollowsSystemMemory) {
  // 3000 and 3001 pin the boundary: exactly 3000 still gets 30 frames per second, and one more
  // gets 60.
  for (auto [mb, fps] : {std::pair{3000, 30}, std::pair{3001, 60}, std::pair{1024, 30}}) {
    MenuWorld m;
    DeviceInfo::OverrideMemorySize(mb);
    m.w.engine.Boot(1);
    m.w.Frames(1);
    EXPECT_EQ(App::targetFrameRate(), fps) << mb;
  }
}

TEST(MainMenuTest, DuckBoatEntrySendsItsEventLoadsFromItsRangeAndCarriesTheHandler) {
  std::set<int> seen;
  // The seeds are fixed, so the draws repeat from run to run. Sixty rounds over the nine scenes 3
  // to 11 leave less than one chance in a thousand of missing a given one, which matters for the
  // check of both ends below.
  for (int round = 0; round < 60; ++round) {
    MenuWorld m;
    Random::Seed(static_cast<std::uint64_t>(round));
    m.w.engine.Boot(1);
    m.w.Frames(1);
    m.menu->PlayDuckBoat();
    m.w.Frames(1);
    int index = SceneLoader::Active().buildIndex;
    ASSERT_GE(index, 3);
    ASSERT_LE(index, 11);
    seen.insert(index);
    SceneObject* h = SceneObject::FindByName("WinBoatHandler(Clone)");
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->persistent());
    // Equality with a single entry also shows that opening the menu sends no event of its own.
    EXPECT_EQ(Analytics::Service().SentEvents(), (std::vector<std::string>{"PlayDuckBoat"}));
  }
  EXPECT_TRUE(seen.count(3) && seen.count(11));
}

// Entries draw uniformly from their inclusive ranges; scene 81 belongs to the shapes game alone.
struct RangeCase {
  // The name handed to Invoke, which also serves as the test's name.
  const char* entry;
  int first, last;
};
class MainMenuRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(MainMenuRangeTest, DrawsEveryIndexOfItsRangeAndNoOther) {
  const RangeCase c = GetParam();
  std::set<int> seen;
  for (int round = 0; round < 80; ++round) {
    MenuWorld m;
    Random::Seed(static_cast<std::uint64_t>(round));
    m.w.engine.Boot(1);
    m.w.Frames(1);
    ASSERT_TRUE(m.menu->Invoke(c.entry));
    m.w.Frames(1);
    seen.insert(SceneLoader::Active().buildIndex);
  }
  std::set<int> range;
  for (int i = c.first; i <= c.last; ++i) range.insert(i);
  // Comparing sets works both ways: an index never drawn and an index outside the range both fail.
  // For PlayMomAndBaby the set has to be 78, 79 and 80, so drawing 81 would fail.
  EXPECT_EQ(seen, range);
}
INSTANTIATE_TEST_SUITE_P(Entries, MainMenuRangeTest,
                         ::testing::Values(RangeCase{"PlayMomAndBaby", 78, 80}, RangeCase{"PlayShape", 83, 91},
                                           RangeCase{"PlayDragAndDrop", 13, 17}),
                         [](const ::testing::TestParamInfo<RangeCase>& param) { return std::string(param.param.entry); });

TEST(MainMenuTest, NamedEntriesLoadTheirScenes) {
  struct Case {
    const char* entry;
    const char* scene;
  };
  for (auto c : {Case{"PlayWatermelon", "WatermelonGame"}, Case{"CardCollection", "Card Galeri"},
                 Case{"PlayPuzzle", "Puzzle"}, Case{"PlayAnimalName", "AnimalName"}}) {
    MenuWorld m;
    m.w.engine.Boot(1);
    m.w.Frames(1);
    ASSERT_TRUE(m.menu->Invoke(c.entry));
    m.w.Frames(1);
    EXPECT_EQ(SceneLoader::Active().name, c.scene);
    // The event sent carries the entry's own name, so renaming one without the other breaks this.
    EXPECT_EQ(Analytics::Service().SentEvents().back(), c.entry);
  }
}

TEST(MainMenuTest, SoundGalleryEndsTheMusicHalfASecondLater) {
  MenuWorld m;
  m.w.engine.Boot(1);
  m.w.Frames(1);
  // A Ref turns false once its object is destroyed, so it can still be asked afterwards, where a
  // plain pointer would dangle. The checks at 0.4 s and 0.6 s enclose the half second.
  Ref<SceneObject> bgm = SceneObject::FindByName("BGM");
  m.menu->PlaySoundGallery();
  m.w.Run(0.4);
  EXPECT_TRUE(bgm);
  m.w.Run(0.2);
  EXPECT_FALSE(bgm);
}

TEST(MainMenuTest, BackKeyQuitsOnlyInTheMenuAndOnlyWhenPressedTwice) {
  MenuWorld m;
  m.w.engine.Boot(1);
  m.w.Frames(1);
  m.menu->PlayPuzzle();
  m.w.Frames(1);
  // Two quick presses would quit in the menu. Here the puzzle scene is active, so they must do
  // nothing.
  for (int press = 0; press < 2; ++press) {
    m.w.engine.QueueKey(Key::Back);
    m.w.Frames(2);
  }
  EXPECT_FALSE(App::quitRequested());
  SceneLoader::Load(1);
  m.w.Frames(2);
  auto back = [&] {
    m.w.engine.QueueKey(Key::Back);
    m.w.Frames(1);
  };
  back();
  EXPECT_FALSE(App::quitRequested()) << "one Back, as a toddler on a keyboard presses it, quit";
  m.w.Run(MainMenu::LeaveHintSeconds + 0.1);
  back();  // too late to count as the second: this is a first press again
  EXPECT_FALSE(App::quitRequested());
  // The late press opened a new window. This stops 0.2 s short of its end, so the next press
  // counts as the second.
  m.w.Run(MainMenu::LeaveHintSeconds - 0.2);
  back();
  EXPECT_TRUE(App::quitRequested());
  EXPECT_EQ(m.w.Events("quit").size(), 1u);
}

// ---------------------------------------------------------------- close button and transition

TEST(ClosingScriptTest, ReturnsToMenuAndDestroysPersistentGameObjectsByPrefix) {
  World w;
  w.AddScene(1, "Menu", [] {});
  w.AddScene(4, "Boat", [] {
    auto& e = RunContext::Current().RunningEngine();
    auto& cam = e.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    // Starts at 7 so that the 5 checked below has to come from the script.
    cam.Add<Camera>()->orthographicSize = 7;
    e.CreateObject("Close").Add<ClosingScript>();
  });
  w.engine.Boot(4);
  // All five are made persistent, since otherwise the scene change alone would remove them and
  // prove nothing. The first three match a prefix and have to go; the last two have to stay.
  for (const char* n : {"BGM", "WinBoatHandler(Clone)", "WinShape(Clone)", "Great(Clone)", "winboathandler"})
    KeepAcrossScenes(&w.engine.CreateObject(n));
  w.Frames(1);
  EXPECT_FLOAT_EQ(MainCamera()->orthographicSize, 5);
  EXPECT_TRUE(w.Logged("atas"));
  // Set to portrait first, so that landscape at the end shows that closing turned the screen back.
  Screen::SetOrientation(Screen::Orientation::Portrait);
  SceneObject::FindByName("Close")->Get<ClosingScript>()->CloseButton();
  w.Frames(1);
  EXPECT_EQ(SceneLoader::Active().buildIndex, 1);
  EXPECT_EQ(SceneObject::FindByName("BGM"), nullptr);
  EXPECT_EQ(SceneObject::FindByName("WinBoatHandler(Clone)"), nullptr);
  EXPECT_EQ(SceneObject::FindByName("WinShape(Clone)"), nullptr);
  EXPECT_NE(SceneObject::FindByName("Great(Clone)"), nullptr);
  EXPECT_NE(SceneObject::FindByName("winboathandler"), nullptr);  // prefixes are case-sensitive
  EXPECT_EQ(Screen::orientation(), Screen::Orientation::LandscapeLeft);
}

TEST(ClosingScriptTest, WithoutACameraLogsAnErrorAndStillCloses) {
  World w;
  w.AddScene(1, "Menu", [] {});
  w.AddScene(4, "Boat", [] { RunContext::Current().RunningEngine().CreateObject("Close").Add<ClosingScript>(); });
  w.engine.Boot(4);
  w.Frames(1);
  // A missing camera is reported but must not stop the script, or the player could not get back to
  // the menu.
  EXPECT_TRUE(w.Logged("Neither 'Main Camera' nor 'Second Camera' were found!", "error"));
  SceneObject::FindByName("Close")->Get<ClosingScript>()->CloseButton();
  w.Frames(1);
  EXPECT_EQ(SceneLoader::Active().buildIndex, 1);
}

TEST(NextSceneTransitionTest, DrawsOncePerSceneStartExcludingTheUpperBound) {
  std::set<int> seen;
  for (int seed = 0; seed < 40; ++seed) {
    World w;
    Random::Seed(static_cast<std::uint64_t>(seed));
    NextSceneTransition* t = nullptr;
    w.AddScene(0, "Game", [&] {
      t = RunContext::Current().RunningEngine().CreateObject("Transition").Add<NextSceneTransition>();
      t->MinNextScene = 2;
      // The upper bound is exclusive: with 2 and 4 only scenes 2 and 3 can be drawn. Scene 4 is
      // registered all the same, so a wrong draw would load and be noticed.
      t->MaxNextScene = 4;
      auto& win = RunContext::Current().RunningEngine().CreateObject("WinBoatHandler(Clone)");
      // The container is persistent, so its absence after the load is the work of LoadNextScene
      // and not of the scene change.
      KeepAcrossScenes(&win);
      t->WinContainer = &win;
    });
    for (int i = 2; i <= 4; ++i) w.AddScene(i, "S" + std::to_string(i), [] {});
    w.engine.Boot(0);
    w.Frames(1);
    // Read after one frame, when the draw has been made, and copied because the transition goes
    // away with its scene.
    int chosen = t->RandomScene;
    seen.insert(chosen);
    t->LoadNextScene();
    t->LoadNextScene();  // same choice twice in one scene
    w.Frames(1);
    EXPECT_EQ(SceneLoader::Active().buildIndex, chosen);
    EXPECT_EQ(SceneObject::FindByName("WinBoatHandler(Clone)"), nullptr);
  }
  // Forty seeds over two outcomes make it practically certain that both appear, so a missing 3
  // points to a wrong bound and not to bad luck.
  EXPECT_EQ(seen, (std::set<int>{2, 3}));
}

}  // namespace
