// SPDX-License-Identifier: GPL-3.0-or-later
// Music object and camera fitting, the store review, the rate-us panel, the grown-ups' gate and web pages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/backsound.h"
#include "app/camera_fitters.h"
#include "app/parental_gate.h"
#include "app/review.h"
#include "platform/services/device.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// Any colour but black would do: the music object paints the background black, and the Watermelon
// scene must keep this one.
const Color kSky{0.5f, 0.8f, 1, 1};

// Creates the object in the engine that is running, so it belongs inside a scene builder. The size
// 3 differs from both fitted sizes, 5 and 7, which makes an untouched camera recognisable.
Camera* AddMainCamera(float size = 3) {
  auto& o = RunContext::Current().RunningEngine().CreateObject("Main Camera");
  o.tag = "MainCamera";
  auto* cam = o.Add<Camera>();
  cam->orthographicSize = size;
  cam->backgroundColor = kSky;
  return cam;
}

// The second argument to Register is the clip length; 30 seconds is what spaces the track starts
// at 35, 65 and 95 in the test below. Passing 0 leaves the track list empty on purpose.
Backsound* AddMusic(int tracks = 1) {
  auto& o = RunContext::Current().RunningEngine().CreateObject("BGM");
  o.Add<AudioSource>();
  auto* music = o.Add<Backsound>();
  for (int i = 0; i < tracks; ++i) {
    AudioClips::Register("music/test_" + std::to_string(i), 30);
    music->audioClipArray.push_back(AudioClips::Get("music/test_" + std::to_string(i)));
  }
  return music;
}

// Counts over everything traced so far, so a test that wants only part of the run has to clear the
// trace first.
int CountLevel(World& w, const std::string& level) {
  int n = 0;
  for (auto& e : w.Events("log")) n += e.Text("level") == level;
  return n;
}

// ---------------------------------------------------------------- Backsound: aspect ratio and camera

// One launch of the menu on a screen of the given size, with preferences kept in `file`.
struct MenuLaunch {
  // The store is declared before the world and so outlives it, which matters because Prefs is
  // pointed at this store while the world runs.
  PreferenceStore disk;
  World w;
  Backsound* music = nullptr;
  MenuLaunch(const std::filesystem::path& file, int width, int height) : disk(file) {
    // The order is load, use, then boot: the stored ratio has to be in place before the music
    // object asks for it.
    disk.Load();
    Prefs::Use(&disk);
    w.engine.SetScreenSize(width, height);
    w.AddScene(1, "Menu", [this] {
      AddMainCamera();
      music = AddMusic();
    });
    w.engine.Boot(1);
    w.Frames(1);
  }
};

TEST(BacksoundTest, AspectRatioIsMeasuredOnceAndKeptAcrossARestartOnAnotherScreen) {
  const auto file = std::filesystem::temp_directory_path() / ("kinnoli_aspect_" + std::to_string(getpid()) + ".prefs");
  std::filesystem::remove(file);
  {
    // Leaving this block destroys the first world and its store, so the ratio 1.333333 can reach
    // the second launch only through the file.
    MenuLaunch first(file, 1024, 768);
    EXPECT_FLOAT_EQ(first.music->aspectRatio, 1024.0f / 768.0f);
    EXPECT_TRUE(first.w.Logged("aspectRatio : 1.333333", "info"));
    EXPECT_TRUE(first.w.Logged("Aspect Ratio dihitung: 1.333333", "info"));
    EXPECT_FALSE(first.disk.Dirty()) << "the measured ratio is saved at once";
  }
  // The wider screen is there to disagree with the file: by its own ratio, 1.777778, it would get
  // size 5.
  MenuLaunch again(file, 1920, 1080);
  EXPECT_FLOAT_EQ(again.music->aspectRatio, 1024.0f / 768.0f);
  EXPECT_TRUE(again.w.Logged("AspectRatio tersimpan: 1.333333", "info"));
  EXPECT_FALSE(again.w.Logged("Aspect Ratio dihitung: 1.333333"));
  EXPECT_FLOAT_EQ(MainCamera()->orthographicSize, 7) << "the stored 4:3 ratio wins over the 16:9 screen";
  std::filesystem::remove(file);
}

// Ratios below 1.7 expect size 7 and those above it size 5, with 1.69 and 1.7f close on either
// side of the limit.
struct ScreenCase {
  const char* name;
  int width, height;
  float size;
};
// 1700 x 1000 gives 1.7f = 1.70000005, just above 1.7 in double: wide.
const ScreenCase kScreens[] = {
    {"4:3", 1024, 768, 7}, {"16:10", 1280, 800, 7}, {"16:9", 1920, 1080, 5}, {"1.7f", 1700, 1000, 5},
    {"1.69", 1690, 1000, 7},
};

TEST(BacksoundTest, CameraSizeFollowsTheScreenShapeAndTheBackgroundTurnsBlack) {
  // A ratio is measured once and then kept, so the rows must not share a World: the 4:3 row's
  // 1.333 would decide all the later ones.
  for (const ScreenCase& c : kScreens) {
    World w;
    w.engine.SetScreenSize(c.width, c.height);
    w.AddScene(1, "Menu", [] {
      AddMainCamera();
      AddMusic();
    });
    w.engine.Boot(1);
    w.Frames(2);
    EXPECT_FLOAT_EQ(MainCamera()->orthographicSize, c.size) << c.name;
    EXPECT_EQ(MainCamera()->backgroundColor, Color::Black()) << c.name;
  }
}

TEST(CameraSizeFitterTest, SizeAndLogLinesFollowTheScreenShape) {
  for (const ScreenCase& c : kScreens) {
    World w;
    w.engine.SetScreenSize(c.width, c.height);
    // No music object is made here, so the fitter has to get the ratio from the screen itself.
    w.AddScene(1, "Game", [] { AddMainCamera()->owner().Add<CameraSizeFitter>(); });
    w.engine.Boot(1);
    w.Frames(1);
    EXPECT_FLOAT_EQ(MainCamera()->orthographicSize, c.size) << c.name;
    EXPECT_TRUE(w.Logged("Set Camera Size to " + std::to_string(static_cast<int>(c.size)), "info")) << c.name;
  }
  World w;
  w.engine.SetScreenSize(1700, 1000);
  w.AddScene(1, "Game", [] { AddMainCamera()->owner().Add<CameraSizeFitter>(); });
  w.engine.Boot(1);
  w.Frames(1);
  EXPECT_TRUE(w.Logged("the Screen Ratio is 1.7", "info"));
}

TEST(BacksoundTest, TheWatermelonCameraKeepsItsOwnSizeAndColour) {
  World w;
  w.AddScene(1, "Menu", [] {
    AddMainCamera();
    AddMusic();
  });
  w.AddScene(-1, "WatermelonGame", [] { AddMainCamera(3); });
  w.engine.Boot(1);
  w.Frames(1);
  // The object is looked up after the first frame, when the menu has been built, and has to be
  // kept before the load or it would not be there to run in the new scene.
  KeepAcrossScenes(SceneObject::FindByName("BGM"));
  // Loaded by name. The three frames that follow give the kept music object the chance to refit
  // the camera, which it must not take here.
  SceneLoader::Load("WatermelonGame");
  w.Frames(3);
  ASSERT_EQ(SceneLoader::Active().name, "WatermelonGame");
  EXPECT_FLOAT_EQ(MainCamera()->orthographicSize, 3);
  EXPECT_EQ(MainCamera()->backgroundColor, kSky);
}

TEST(BacksoundTest, MusicSwitchedOffAtLaunchStillStartsSilentWithTheOnButtonShown) {
  World w;
  // The status has to be stored before Boot to count as the setting found at launch.
  Prefs::SetInt("MusicStatus", 0);
  Backsound* music = nullptr;
  w.AddScene(1, "Menu", [&] {
    AddMainCamera();
    music = AddMusic(3);
    auto& off = RunContext::Current().RunningEngine().CreateObject("MusicOff");
    auto& on = RunContext::Current().RunningEngine().CreateObject("MusicOn");
    music->MusicOff = &off;
    music->MusicOn = &on;
  });
  w.engine.Boot(1);
  w.Frames(1);
  EXPECT_EQ(w.Events("sound").size(), 1u) << "one track starts even with the music off";
  ASSERT_TRUE(music->BGM);
  EXPECT_FALSE(music->MusicActive);
  EXPECT_FLOAT_EQ(music->BGM->volume, 0);
  // With the music off, the button that turns it on is the one to show; TurnOnMusic below swaps
  // the two.
  EXPECT_FALSE(music->MusicOff->active());
  EXPECT_TRUE(music->MusicOn->active());

  music->TurnOnMusic();
  w.Frames(1);
  EXPECT_EQ(Prefs::GetInt("MusicStatus"), 1);
  EXPECT_FLOAT_EQ(music->BGM->volume, 0.2f);
  EXPECT_TRUE(music->MusicOff->active());
  EXPECT_FALSE(music->MusicOn->active());
}

// The kept music object plays one track at a time; the menu follows an ended one with a new one while the
// music is on, a game scene leaves it be.
TEST(BacksoundTest, TheMenuStartsANewTrackWhenTheKeptOneHasEnded) {
  struct Case {
    const char* name;
    bool musicOn;
    bool backToMenu;
    std::vector<double> starts;  // game seconds of the track starts
  };
  const Case cases[] = {
      {"menu, music on", true, true, {0, 35, 65, 95}},
      {"menu, music off", false, true, {0}},
      {"game scene", true, false, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Prefs::SetInt("MusicStatus", c.musicOn ? 1 : 0);
    w.AddScene(1, "Menu", [&] {
      AddMainCamera();
      // Coming back to the menu runs this builder a second time. The lookup finds the kept object
      // and skips a second one, whose own first track would make the list of starts too long.
      if (!SceneObject::FindByName("BGM")) KeepAcrossScenes(&AddMusic(3)->owner());
    });
    w.AddScene(5, "Game", [] { AddMainCamera(); });
    w.engine.Boot(1);
    w.Frames(1);
    SceneLoader::Load(5);
    // The 30-second track runs out during these 35 seconds and nothing follows it in the game
    // scene. Back in the menu, 75 seconds leave room for starts at 35, 65 and 95, and end before
    // 125.
    w.Run(35);
    if (c.backToMenu) SceneLoader::Load(1);
    w.Run(75);
    std::vector<double> starts;
    for (auto& e : w.Events("sound")) starts.push_back(e.t);
    // Stops the test on a wrong count, because the loop below would otherwise read past the
    // shorter list.
    ASSERT_EQ(starts.size(), c.starts.size());
    // Back in the menu at 35 s, the track that ended at 30 s is followed at once, then each after its end.
    for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(starts[i], c.starts[i], 0.1) << i;  // a frame or two later
  }
}

TEST(BacksoundTest, NoTracksLogsAnErrorAndTheRestGoesOn) {
  World w;
  Backsound* music = nullptr;
  w.AddScene(1, "Menu", [&] {
    AddMainCamera();
    music = AddMusic(0);
  });
  w.engine.Boot(1);
  w.Frames(2);
  // The error appears once although two frames ran, and size 5 shows that the camera was still
  // fitted.
  EXPECT_EQ(CountLevel(w, "error"), 1);
  EXPECT_TRUE(music->BGM) << "the source is taken before the tracks are looked at";
  EXPECT_FLOAT_EQ(MainCamera()->orthographicSize, 5);
}

TEST(BacksoundTest, WithoutAMainCameraEveryFitWarns) {
  World w;
  Backsound* music = nullptr;
  w.AddScene(1, "Menu", [&] { music = AddMusic(); });
  w.engine.Boot(1);
  w.Frames(5);
  // Once at start, then once per frame.
  EXPECT_EQ(w.CountLogs("Main Camera tidak ditemukan! Pastikan ada kamera dengan tag 'MainCamera'."), 6);
  EXPECT_FALSE(music->cameraObj);
}

// ---------------------------------------------------------------- CameraFitter

struct FitterScene {
  CameraFitter* fitter = nullptr;
  Camera* wide = nullptr;
  Camera* narrow = nullptr;
  // To be called while a scene is built. The stored ratio and the music object come as a pair, so
  // nullopt stands for a scene where no music object can be asked.
  void Build(std::optional<float> storedRatio) {
    auto& e = RunContext::Current().RunningEngine();
    if (storedRatio) {
      Prefs::SetFloat("AspectRatio", *storedRatio);
      AddMusic();
    }
    wide = AddMainCamera();
    wide->transform().localPosition = {3, -1, -10};
    // The fitter works by distance, and distance changes the visible width only with a perspective
    // camera.
    wide->orthographic = false;
    narrow = e.CreateObject("Second Camera").Add<Camera>();
    auto& box = e.CreateObject("Box");
    box.transform.localPosition = {0, 0, 2};
    // The width to fit is scale times sprite size: 2 * 4 = 8, half of which, 4, goes into the
    // distance.
    box.transform.localScale = {2, 1, 1};
    box.Add<Sprite>()->size = {4, 1};
    fitter = e.CreateObject("Fitter").Add<CameraFitter>();
    fitter->mainCamera = wide;
    fitter->secondCamera = narrow;
    fitter->targetBox = &box;
  }
};

TEST(CameraFitterTest, RatioFromTheMusicObjectPicksTheCameraInFloat) {
  struct Case {
    const char* name;
    std::optional<float> ratio;
    bool wide;
  };
  for (const Case& c : {Case{"1.7f", 1.7f, true}, Case{"16:9", 16.0f / 9, true}, Case{"1.69", 1.69f, false},
                        Case{"no music object", std::nullopt, false}}) {
    World w;
    FitterScene s;
    w.AddScene(1, "Portrait", [&] { s.Build(c.ratio); });
    w.engine.Boot(1);
    w.Frames(1);
    // The two cameras are checked as opposites, so exactly one of them is active in each row.
    EXPECT_EQ(s.wide->owner().active(), c.wide) << c.name;
    EXPECT_EQ(s.narrow->owner().active(), !c.wide) << c.name;
    EXPECT_EQ(App::targetFrameRate(), 60);
    EXPECT_EQ(Screen::orientation(), Screen::Orientation::Portrait);
  }
}

TEST(CameraFitterTest, PullsTheCameraBackUntilTheBoxWidthFits) {
  World w;
  FitterScene s;
  w.AddScene(1, "Portrait", [&] { s.Build(16.0f / 9); });
  w.engine.Boot(1);
  w.Frames(1);
  // Box 8 wide at z 2, 60 degree view on a 16:9 screen: 4 / (16/9 * tan 30) = 3.8971 in front of it.
  Vec3 p = s.wide->transform().position();
  // The camera starts at z -10 and ends at about -1.8971, while x and y stay as placed.
  EXPECT_NEAR(p.z, 2 - 3.8971, 1e-3);
  EXPECT_FLOAT_EQ(p.x, 3);
  EXPECT_FLOAT_EQ(p.y, -1);
}

// ---------------------------------------------------------------- review and rate-us panel

class ReviewTest : public ::testing::Test {
 protected:
  // Ticket availability is shared by the whole process, so it is switched off again to keep one
  // test's grant from reaching the next.
  ~ReviewTest() override { ReviewService::SetTicketsAvailableForTests(false); }
  // Builds the scene and runs one frame, so the component has started before a test asks it for a
  // review. Anything that should hold from the start has to be set before this call.
  Review* Boot() {
    w.AddScene(1, "Menu", [this] { review = RunContext::Current().RunningEngine().CreateObject("Review").Add<Review>(); });
    w.engine.Boot(1);
    w.Frames(1);
    return review;
  }
  World w;
  Review* review = nullptr;
};

TEST_F(ReviewTest, OnTheDesktopTheRequestFailsAfterAFrameAndTheRoutineEndsSilently) {
  Boot()->ShowInAppReview();
  // The routine is already counted right after the call, before a frame has passed; it then has to
  // end by itself, leaving the manager set, no ticket and no warning or error.
  EXPECT_EQ(w.engine.routineCount(), 1);
  w.Frames(3);
  EXPECT_EQ(w.engine.routineCount(), 0);
  EXPECT_TRUE(review->_reviewManager);
  EXPECT_FALSE(review->_playReviewInfo);
  EXPECT_EQ(CountLevel(w, "warning") + CountLevel(w, "error"), 0);
}

TEST_F(ReviewTest, AGrantedTicketIsHeldWhileTheSheetShowsThenCleared) {
  // Set before the request, since the answer depends on whether tickets can be had.
  ReviewService::SetTicketsAvailableForTests(true);
  Boot()->ShowInAppReview();
  EXPECT_FALSE(review->_playReviewInfo) << "the answer comes a frame later";
  // The ticket is empty right after the call, held after one frame, and cleared with the routine
  // finished after the second.
  w.Frames(1);
  EXPECT_TRUE(review->_playReviewInfo);
  w.Frames(1);
  EXPECT_FALSE(review->_playReviewInfo);
  EXPECT_EQ(w.engine.routineCount(), 0);
}

TEST(RatingPopupTest, ShowsThePanelAndClosingItResumesOnce) {
  World w;
  Button* close = nullptr;
  SceneObject* panel = nullptr;
  w.AddScene(1, "Game", [&] {
    auto& e = RunContext::Current().RunningEngine();
    panel = &e.CreateObject("RatePanel");
    close = panel->CreateChild("Close").Add<Button>();
    // Hidden beforehand, so that finding it active after the first frame proves the popup opened
    // it.
    panel->SetActive(false);
    e.CreateObject("Rating").Add<RatingPopup>()->Popup = panel;
  });
  w.engine.Boot(1);
  w.Frames(1);
  ASSERT_TRUE(panel->active());
  EXPECT_TRUE(close->Click());
  EXPECT_FALSE(panel->active());
  // Shown again by hand for a second click. The log count must stay at 1, so a repeated close does
  // not resume the game twice.
  panel->SetActive(true);
  close->Click();
  EXPECT_EQ(w.CountLogs("Popup Closed -> Resume Game"), 1);
  EXPECT_TRUE(w.Logged("Popup Closed -> Resume Game", "info"));
}

// ---------------------------------------------------------------- the grown-ups' gate

class GateTest : public ::testing::Test {
 protected:
  GateTest() {
    // The day is fixed before the gate exists, which makes ages depend on 2031 alone and not on
    // the day the test runs.
    LocalDate::Override(LocalDate{kYear, 6, 15});
    w.AddScene(1, "Menu", [this] {
      auto& e = RunContext::Current().RunningEngine();
      auto& panel = e.CreateObject("ParentalGate");
      gate = panel.Add<ParentalKeypadPrivacy>();
      // Pointers to the four members, so that the loop can fill A to D in order with the children
      // Field0 to Field3.
      Ref<InputField>* fields[] = {&gate->AgeInputFieldA, &gate->AgeInputFieldB, &gate->AgeInputFieldC,
                                   &gate->AgeInputFieldD};
      for (int i = 0; i < 4; ++i) *fields[i] = panel.CreateChild("Field" + std::to_string(i)).Add<InputField>();
      // Each key is a child named after its digit, and Key finds it by that name.
      // ButtonNumberPressed takes no argument: it goes by the button that is selected.
      for (char d = '0'; d <= '9'; ++d) {
        // The listener holds a Ref and tests it before use, so a click that comes after the gate
        // is gone does nothing.
        Ref<ParentalKeypadPrivacy> g = gate;
        panel.CreateChild(std::string(1, d)).Add<Button>()->AddListener([g] {
          if (g) g->ButtonNumberPressed();
        });
      }
      auto& call = e.CreateObject("CallParent");
      call.SetActive(false);
      gate->CallParent = &call;
    });
    w.engine.Boot(1);
    w.Frames(1);
  }
  // The override is shared by the whole process; left in place it would fix the date for later
  // tests too.
  ~GateTest() override { LocalDate::Override(std::nullopt); }

  // The digit has to be '0' to '9', the children made in the constructor, as the result is used
  // without a check.
  Button* Key(char digit) { return gate->owner().FindChild(std::string(1, digit))->Get<Button>(); }
  /// One key per frame, as fingers do.
  void Type(const std::string& digits) {
    // The frame after each click lets the gate recount its empty fields. Without it, the next
    // digit would land in the field just filled.
    for (char d : digits) {
      Key(d)->Click();
      w.Frames(1);
    }
  }
  std::vector<std::string> Fields() const {
    return {gate->AgeInputFieldA->text, gate->AgeInputFieldB->text, gate->AgeInputFieldC->text,
            gate->AgeInputFieldD->text};
  }
  // Lists the pages opened since the trace was last cleared, in order, so a page opened twice
  // shows up twice.
  std::vector<std::string> Urls() const {
    std::vector<std::string> out;
    for (auto& e : w.Events("url")) out.push_back(e.Text("url"));
    return out;
  }

  static constexpr int kYear = 2031;
  World w;
  ParentalKeypadPrivacy* gate = nullptr;
};

TEST_F(GateTest, OnlyAgesFrom18To100Pass) {
  struct Case {
    int age;
    bool passes;
  };
  // In 2031 these ages mean birth years 2013, 2014, 1931, 1930 and 2032. The last lies in the
  // future and must fail like any other age outside 18 to 100.
  for (Case c : {Case{18, true}, Case{17, false}, Case{100, true}, Case{101, false}, Case{-1, false}}) {
    // All rows share one gate: a pass has closed it and a failure has left CallParent showing, so
    // both are put back before the next row.
    gate->ShowParentalLock();
    gate->CallParent->SetActive(false);
    gate->YouAreParent = false;
    // Old pages and log lines are dropped here, or the checks below could be met by an earlier
    // row. The frame that follows recounts the emptied fields before any typing.
    Trace::Clear();
    w.Frames(1);
    const std::string birth = std::to_string(kYear - c.age);
    Type(birth);
    gate->ValidateAge();
    // Four empty strings: the check clears what was typed whether it passes or fails.
    EXPECT_EQ(Fields(), std::vector<std::string>(4)) << c.age;
    // A pass closes the gate and opens one page; a failure leaves the gate up, shows CallParent
    // and opens none.
    EXPECT_EQ(gate->owner().active(), !c.passes) << c.age;
    EXPECT_EQ(gate->CallParent->active(), !c.passes) << c.age;
    EXPECT_EQ(Urls(), c.passes ? std::vector<std::string>{gate->privacyPolicyUrl} : std::vector<std::string>{})
        << c.age;
    EXPECT_TRUE(w.Logged("Year Now is " + std::to_string(kYear))) << c.age;
    EXPECT_TRUE(w.Logged("Your birth year is " + birth)) << c.age;
    EXPECT_TRUE(w.Logged("Your Age is " + std::to_string(c.age))) << c.age;
    EXPECT_TRUE(w.Logged(c.passes ? "You are True parent." : "You are False parent.")) << c.age;
  }
  EXPECT_EQ(gate->privacyPolicyUrl, AppSettings::Current().privacyPolicyUrl);
}

TEST_F(GateTest, NewYearsEveCountsInTheLocalYear) {
  const char* oldTz = std::getenv("TZ");
  // Copied at once, because a later setenv may invalidate the pointer that getenv returned. The
  // pointer itself is used afterwards only to tell whether TZ was set at all.
  const std::string saved = oldTz ? oldTz : "";
  // 03:00 UTC on 1 January 2025 is still New Year's Eve five hours west of Greenwich.
  const std::time_t instant = 1735700400;
  // The C library takes up a changed TZ through tzset, so each change here is followed by that
  // call.
  setenv("TZ", "UTC0", 1);
  tzset();
  EXPECT_EQ(LocalDate::FromInstant(instant).year, 2025);
  // In a POSIX zone string a positive offset lies west of Greenwich, so XST5 is UTC minus 5 and
  // the instant falls at 22:00 on 31 December 2024.
  setenv("TZ", "XST5", 1);
  tzset();
  LocalDate eve = LocalDate::FromInstant(instant);
  // The zone is put back before the remaining checks and the gate run, which then use the day just
  // computed through the override.
  if (oldTz) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  EXPECT_EQ(eve, (LocalDate{2024, 12, 31}));

  LocalDate::Override(eve);
  w.Frames(1);
  Type("2007");  // 18 by the UTC year, 17 by the local one
  gate->ValidateAge();
  // The age comes from the local year: 2024 - 2007 = 17, so the gate refuses. The UTC year would
  // give 2025 - 2007 = 18 and let it pass.
  EXPECT_EQ(gate->StringYear, "2024");
  EXPECT_TRUE(w.Logged("Your Age is 17"));
  EXPECT_TRUE(gate->CallParent->active());
  EXPECT_TRUE(Urls().empty());
}

// The play-time count asks every frame whether the day can have changed, and reads it only then.
TEST(LocalDayWatchTest, IsDueOnlyOnceTheClockLeavesTheDayReadOrTheDayIsSet) {
  // No day may be set by hand at the start, or the watch would follow that day and not the clock
  // values passed in.
  LocalDate::Override(std::nullopt);
  std::tm noon{};
  // The tm fields count years from 1900 and months from 0, so 11 is December.
  noon.tm_year = 2026 - 1900;
  noon.tm_mon = 11;
  noon.tm_mday = 31;  // New Year's Eve: the next day is in the next month and year
  noon.tm_hour = 12;
  // A value of -1 leaves it to mktime to work out whether daylight saving applies.
  noon.tm_isdst = -1;
  const std::time_t at = std::mktime(&noon);
  std::tm midnight = noon;
  midnight.tm_hour = 0;
  midnight.tm_isdst = -1;
  const std::time_t dayStart = std::mktime(&midnight);
  // Day 32 of December is carried over by mktime to 1 January. Going through the calendar also
  // stays right on days that are not 24 hours long, where adding 86400 would miss midnight.
  midnight.tm_mday += 1;
  midnight.tm_isdst = -1;
  const std::time_t nextDay = std::mktime(&midnight);

  LocalDayWatch watch;
  EXPECT_TRUE(watch.Due(at)) << "never read";
  EXPECT_EQ(watch.Read(at), (LocalDate{2026, 12, 31}));
  // The day read runs from its midnight up to, but not including, the next one: nextDay - 1 is not
  // due, nextDay is. A clock set back to before dayStart is due as well.
  const struct {
    std::time_t now;
    bool due;
  } cases[] = {{at, false}, {at + 3600, false}, {dayStart, false}, {nextDay - 1, false},
               {nextDay, true}, {nextDay + 7200, true}, {dayStart - 1, true}};
  for (const auto& c : cases) EXPECT_EQ(watch.Due(c.now), c.due) << c.now - at << " s after noon";
  // Reading moves the watched day along, so a minute after the new midnight nothing is due.
  EXPECT_EQ(watch.Read(nextDay), (LocalDate{2027, 1, 1}));
  EXPECT_FALSE(watch.Due(nextDay + 60));

  LocalDate::Override(LocalDate{2027, 3, 4});  // a day set by hand (--date, a script) is read at once
  // The clock has not left the day last read; the new override alone makes the watch due.
  EXPECT_TRUE(watch.Due(nextDay + 60));
  EXPECT_EQ(watch.Read(nextDay + 60), (LocalDate{2027, 3, 4}));
  EXPECT_FALSE(watch.Due(nextDay + 2 * 86400)) << "a day set by hand lasts until it is set again";
  LocalDate::Override(std::nullopt);
  // Taking the override away counts as a change too, so the watch goes back to the clock.
  EXPECT_TRUE(watch.Due(nextDay + 60));
}

TEST_F(GateTest, KeysFillTheFieldsCountedAtTheLastFrame) {
  // With nothing selected there is no digit to take, and the press ends in a warning.
  UiSelection::Select(nullptr);
  gate->ButtonNumberPressed();
  EXPECT_TRUE(w.Logged("ButtonNumberPressed: no button is selected.", "warning"));

  Key('1')->Click();
  Key('2')->Click();  // same frame: the empty count has not moved on
  // Both keys saw four empty fields, so both went to the first one and the 2 replaced the 1.
  EXPECT_EQ(Fields(), (std::vector<std::string>{"2", "", "", ""}));
  w.Frames(1);
  EXPECT_EQ(gate->SpaceCount, 3);
  EXPECT_TRUE(w.Logged("3", "info"));
  // The digits 9, 8 and 0 fill the three fields left. The fifth key is still remembered in
  // inputString but changes no field, so the number read from the fields stays 2980.
  Type("980");
  Type("7");  // a fifth key finds no empty field
  EXPECT_EQ(Fields(), (std::vector<std::string>{"2", "9", "8", "0"}));
  EXPECT_EQ(gate->ABCDValue, 2980);
  EXPECT_EQ(gate->inputString, "7");
  EXPECT_EQ(gate->SpaceCount, 0);
}

TEST_F(GateTest, PanelsAndPolicyPages) {
  gate->CloseParentalLock();
  EXPECT_FALSE(gate->owner().active());
  gate->ShowParentalLock();
  EXPECT_TRUE(gate->owner().active());
  // Shown by hand, since no failed check has brought it up in this test.
  gate->CallParent->SetActive(true);
  gate->CloseCallParent();
  EXPECT_FALSE(gate->CallParent->active());
}

// No page opens without a passing birth year, and a pass opens the page that was asked for.
TEST_F(GateTest, EveryPolicyPageWaitsForAPassingBirthYear) {
  // In 2031 these are 2001, which passes, and 2027, which gives age 4 and fails.
  const std::string adult = std::to_string(kYear - 30), child = std::to_string(kYear - 4);
  // The frame comes first because a check or a new ask empties the fields, and the keys go by the
  // count taken at the last frame.
  auto pass = [&] {
    w.Frames(1);
    Type(adult);
    gate->ValidateAge();
  };
  gate->CloseParentalLock();
  Type("12");  // keys typed before the ask do not count
  // Three asks in a row: the last one counts, which leaves the ads page requested. Asking also
  // shows the closed gate again and empties the 12 typed before.
  gate->OpenAdsPolicy();
  gate->OpenPrivacyPolicy();
  gate->OpenAdsPolicy();
  EXPECT_TRUE(gate->owner().active());
  EXPECT_EQ(Fields(), std::vector<std::string>(4));
  EXPECT_EQ(Urls(), std::vector<std::string>{}) << "a link opened a page without the check";
  EXPECT_EQ(gate->requestedUrl(), gate->adsPolicyUrl);

  w.Frames(1);
  // A failed year opens nothing and sends the player to CallParent, but the requested page is not
  // forgotten.
  Type(child);
  gate->ValidateAge();
  EXPECT_TRUE(gate->CallParent->active());
  EXPECT_EQ(Urls(), std::vector<std::string>{});
  gate->CloseCallParent();
  pass();  // the failed try kept the ask
  EXPECT_EQ(Urls(), std::vector<std::string>{gate->adsPolicyUrl});
  EXPECT_FALSE(gate->owner().active());
  EXPECT_EQ(gate->requestedUrl(), gate->privacyPolicyUrl) << "the next showing asks for the privacy page";

  // An ask for the ads page ends with the gate: closed and shown again, it opens the privacy page.
  Trace::Clear();
  gate->OpenAdsPolicy();
  gate->CloseParentalLock();
  gate->ShowParentalLock();
  pass();
  EXPECT_EQ(Urls(), std::vector<std::string>{gate->privacyPolicyUrl});

  // The title says which page a pass opens.
  auto& title = gate->owner().CreateChild("Title");
  // The gate had no title up to here, so all the steps above also work without one.
  gate->Title = title.Add<Text>();
  gate->privacyTitle = "privacy?";
  gate->adsTitle = "ads?";
  gate->OpenAdsPolicy();
  EXPECT_EQ(gate->Title->text, "ads?");
  gate->ClosePrivacyPanel();  // not this panel: the ask stays
  EXPECT_EQ(gate->Title->text, "ads?");
  // Showing the gate directly drops the ads ask even though the gate was not closed first, and the
  // title follows.
  gate->ShowParentalLock();
  EXPECT_EQ(gate->Title->text, "privacy?");
}

// ---------------------------------------------------------------- opening web pages

class OpenUrlTest : public ::testing::Test {
 protected:
  OpenUrlTest() {
    // Opening is switched on, but through a spawner that only records the arguments, so no browser
    // starts during the tests. It returns spawnResult: 0 for success, otherwise an errno value.
    App::SetOpenUrlEnabled(true);
    App::SetUrlSpawner([this](const std::vector<std::string>& argv) {
      spawned.push_back(argv);
      return spawnResult;
    });
  }
  // The spawner captured this fixture and the setting is shared by the process, so both are undone
  // before the fixture is gone.
  ~OpenUrlTest() override {
    App::SetOpenUrlEnabled(false);
    App::SetUrlSpawner({});
  }
  World w;
  std::vector<std::vector<std::string>> spawned;
  int spawnResult = 0;
};

TEST_F(OpenUrlTest, OnlyWebAddressesAreTracedAndOpened) {
  // Other schemes, a missing scheme, a missing host and a line break inside the address are all
  // refused. Each refusal gives one warning, 7 in total, and leaves no url event.
  for (const char* bad : {"ftp://kinnoli.app", "file:///etc/passwd", "javascript:alert(1)", "", "https://",
                          "kinnoli.app", "https://kinnoli.app/\nrm"}) {
    EXPECT_FALSE(App::OpenURL(bad)) << bad;
  }
  EXPECT_EQ(w.Events("url").size(), 0u);
  EXPECT_EQ(CountLevel(w, "warning"), 7);
  EXPECT_TRUE(spawned.empty());
  // The scheme is matched without regard to case.
  EXPECT_TRUE(App::OpenURL("HTTP://kinnoli.app/a"));
  EXPECT_EQ(spawned.size(), 1u);
}

TEST_F(OpenUrlTest, TheAddressIsOneArgumentAndNoShellSeesIt) {
  // The address holds characters a shell would act on: separators, substitutions, a pipe and
  // quotes.
  const std::string url = "https://kinnoli.app/?q=;rm -rf ~;$(touch /tmp/pwned)`id`|cat&x=\"'";
  ASSERT_TRUE(App::OpenURL(url));
  ASSERT_EQ(spawned.size(), 1u);
  // Exactly two arguments, the program and the whole address unchanged; with a shell in between,
  // the address would be split or run.
  EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", url}));
  ASSERT_EQ(w.Events("url").size(), 1u);
  EXPECT_EQ(w.Events("url")[0].Text("url"), url);
}

TEST_F(OpenUrlTest, DisabledRunsOnlyTraceAndStartFailuresWarn) {
  App::SetOpenUrlEnabled(false);
  // With opening disabled the call still succeeds and leaves its url event, so a run can be
  // checked without starting a program.
  EXPECT_TRUE(App::OpenURL("https://kinnoli.app/privacy"));
  EXPECT_TRUE(spawned.empty());
  EXPECT_EQ(w.Events("url").size(), 1u);

  App::SetOpenUrlEnabled(true);
  // The spawner now reports that the program was not found. The attempt gives one warning, and its
  // url event is recorded all the same, which makes two with the disabled run above.
  spawnResult = ENOENT;
  App::OpenURL("https://kinnoli.app/privacy");
  EXPECT_EQ(spawned.size(), 1u);
  EXPECT_EQ(CountLevel(w, "warning"), 1);
  EXPECT_EQ(w.Events("url").size(), 2u);
}

}  // namespace
