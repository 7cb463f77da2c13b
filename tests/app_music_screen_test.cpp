// SPDX-License-Identifier: GPL-3.0-or-later
// The music object and the screen: the aspect ratio measured once and kept, the camera sized to the screen's
// shape, the tracks the menu plays, and the camera fitter that picks a camera and pulls it back to fit a box.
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
#include "platform/services/device.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// Deliberately not black, so a test can tell whether the camera background was repainted.
const Color kSky{0.5f, 0.8f, 1, 1};

// Needs a running engine, so it is called while a scene is being built. The default size 3 is
// neither 5 nor 7, the two sizes a fit gives, so a camera that was left alone can be told from a
// fitted one.
Camera* AddMainCamera(float size = 3) {
  auto& o = RunContext::Current().RunningEngine().CreateObject("Main Camera");
  o.tag = "MainCamera";
  auto* cam = o.Add<Camera>();
  cam->orthographicSize = size;
  cam->backgroundColor = kSky;
  return cam;
}

// Each clip is registered as 30 seconds long, which the track-start times further down are worked
// out from. With 0 tracks the object still has its audio source but an empty track list.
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

// The comparison binds tighter than +=, so each matching line adds 1 and the others add 0.
int CountLevel(World& w, const std::string& level) {
  int n = 0;
  for (auto& e : w.Events("log")) n += e.Text("level") == level;
  return n;
}

// ---------------------------------------------------------------- Backsound: aspect ratio and camera

// One launch of the menu on a screen of the given size, with preferences kept in `file`.
struct MenuLaunch {
  // Members are destroyed in reverse order, so the world goes first, while the store that Prefs
  // points at still exists.
  PreferenceStore disk;
  World w;
  Backsound* music = nullptr;
  MenuLaunch(const std::filesystem::path& file, int width, int height) : disk(file) {
    // Loading the file and switching Prefs to it come before Boot, because the music object looks
    // for a stored ratio once the scene runs.
    disk.Load();
    Prefs::Use(&disk);
    w.engine.SetScreenSize(width, height);
    // The builder captures this, so a MenuLaunch must stay where it was constructed and not be
    // copied or moved.
    w.AddScene(1, "Menu", [this] {
      AddMainCamera();
      music = AddMusic();
    });
    w.engine.Boot(1);
    w.Frames(1);
  }
};

TEST(BacksoundTest, AspectRatioIsMeasuredOnceAndKeptAcrossARestartOnAnotherScreen) {
  // The process id keeps test runs at the same time from sharing a file; a leftover under the same
  // name is removed so that the first launch finds no stored ratio.
  const auto file = std::filesystem::temp_directory_path() / ("kinnoli_aspect_" + std::to_string(getpid()) + ".prefs");
  std::filesystem::remove(file);
  {
    // The inner block ends the first launch, world and store included, so the next one can learn
    // the ratio from the file alone.
    MenuLaunch first(file, 1024, 768);
    EXPECT_FLOAT_EQ(first.music->aspectRatio, 1024.0f / 768.0f);
    EXPECT_TRUE(first.w.Logged("aspectRatio : 1.333333", "info"));
    EXPECT_TRUE(first.w.Logged("Aspect Ratio dihitung: 1.333333", "info"));
    EXPECT_FALSE(first.disk.Dirty()) << "the measured ratio is saved at once";
  }
  // Measured afresh, this screen would give 1920 / 1080 = 1.777778 and camera size 5.
  MenuLaunch again(file, 1920, 1080);
  EXPECT_FLOAT_EQ(again.music->aspectRatio, 1024.0f / 768.0f);
  EXPECT_TRUE(again.w.Logged("AspectRatio tersimpan: 1.333333", "info"));
  EXPECT_FALSE(again.w.Logged("Aspect Ratio dihitung: 1.333333"));
  EXPECT_FLOAT_EQ(MainCamera()->orthographicSize, 7) << "the stored 4:3 ratio wins over the 16:9 screen";
  std::filesystem::remove(file);
}

// The size is the one expected from the shape: 1280 / 800 = 1.6 and 1690 / 1000 = 1.69 stay below
// 1.7 and give 7, while 1920 / 1080 = 1.78 gives 5.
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
  // Each row gets a new World: a ratio still stored from the 4:3 row would give the 16:9 row 7
  // instead of 5.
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
    // The fitter sits on the camera's own object and no music object exists, so the size can come
    // from this component alone.
    w.AddScene(1, "Game", [] { AddMainCamera()->owner().Add<CameraSizeFitter>(); });
    w.engine.Boot(1);
    w.Frames(1);
    EXPECT_FLOAT_EQ(MainCamera()->orthographicSize, c.size) << c.name;
    // The cast to int gives the text "7"; std::to_string on the float would give "7.000000".
    EXPECT_TRUE(w.Logged("Set Camera Size to " + std::to_string(static_cast<int>(c.size)), "info")) << c.name;
  }
  World w;
  w.engine.SetScreenSize(1700, 1000);
  w.AddScene(1, "Game", [] { AddMainCamera()->owner().Add<CameraSizeFitter>(); });
  w.engine.Boot(1);
  w.Frames(1);
  // This line prints the ratio in short form, unlike the six decimals in the music object's log
  // lines.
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
  // The music object must exist before it can be kept, hence the frame first. Kept, it goes on
  // running in the next scene, where a fit would turn size 3 into 5 or 7 and the sky colour into
  // black.
  KeepAcrossScenes(SceneObject::FindByName("BGM"));
  SceneLoader::Load("WatermelonGame");
  w.Frames(3);
  ASSERT_EQ(SceneLoader::Active().name, "WatermelonGame");
  EXPECT_FLOAT_EQ(MainCamera()->orthographicSize, 3);
  EXPECT_EQ(MainCamera()->backgroundColor, kSky);
}

TEST(BacksoundTest, MusicSwitchedOffAtLaunchStillStartsSilentWithTheOnButtonShown) {
  World w;
  // Stored before Boot, so that the music object finds the music switched off when it starts.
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
  EXPECT_FALSE(music->MusicOff->active());
  EXPECT_TRUE(music->MusicOn->active());

  // Switching on has to change three things together: the stored status, the volume and which of
  // the two buttons shows.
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
      // This builder runs again when the menu is reloaded. Without the check a second music object
      // would be made beside the kept one and add a track start of its own.
      if (!SceneObject::FindByName("BGM")) KeepAcrossScenes(&AddMusic(3)->owner());
    });
    w.AddScene(5, "Game", [] { AddMainCamera(); });
    w.engine.Boot(1);
    w.Frames(1);
    SceneLoader::Load(5);
    // 35 seconds outlast the 30-second track, so it ends in the game scene. The 75 seconds after
    // that reach about 110, past the starts at 35, 65 and 95 but short of one at 125.
    w.Run(35);
    if (c.backToMenu) SceneLoader::Load(1);
    w.Run(75);
    std::vector<double> starts;
    for (auto& e : w.Events("sound")) starts.push_back(e.t);
    // An ASSERT, since the loop below indexes both lists by the same i.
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
  // Two frames have run, so a count of 1 shows that the error is not repeated every frame.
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
  // Call it from a scene builder. A given ratio is stored and a music object added to supply it;
  // with nullopt neither exists and the fitter has to choose without them.
  void Build(std::optional<float> storedRatio) {
    auto& e = RunContext::Current().RunningEngine();
    if (storedRatio) {
      Prefs::SetFloat("AspectRatio", *storedRatio);
      AddMusic();
    }
    wide = AddMainCamera();
    wide->transform().localPosition = {3, -1, -10};
    // Moving the camera along z changes how much it sees only in perspective, which the distance
    // test relies on.
    wide->orthographic = false;
    narrow = e.CreateObject("Second Camera").Add<Camera>();
    auto& box = e.CreateObject("Box");
    box.transform.localPosition = {0, 0, 2};
    // Scale 2 times the sprite width 4 makes the box 8 wide.
    box.transform.localScale = {2, 1, 1};
    box.Add<Sprite>()->size = {4, 1};
    fitter = e.CreateObject("Fitter").Add<CameraFitter>();
    fitter->mainCamera = wide;
    fitter->secondCamera = narrow;
    fitter->targetBox = &box;
  }
};

// 1.7f is the edge and counts as wide, 1.69 does not. Without a music object the second camera is
// used.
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
  // Only z is changed, from -10 to about -1.8971; x and y keep the values the scene gave them.
  EXPECT_NEAR(p.z, 2 - 3.8971, 1e-3);
  EXPECT_FLOAT_EQ(p.x, 3);
  EXPECT_FLOAT_EQ(p.y, -1);
}

}  // namespace
