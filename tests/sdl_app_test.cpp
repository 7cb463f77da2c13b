// SPDX-License-Identifier: GPL-3.0-or-later
// The window run of the real binary on SDL's offscreen video and dummy sound drivers: screenshots, the
// no-display message, closing the window, and finding the assets of an installed copy. Also, in-process, how
// mouse, touch and key events reach the engine's pointer path.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/sdl/input.h"
#include "platform/core/engine.h"
#include "platform/media/assets.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // exit status; -1 when killed by a signal
  std::string err;
};

std::string Slurp(const fs::path& path) {
  std::stringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

class WindowBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kinnoli_sdl_app_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  /// Starts `binary` (a path, or a name looked up in PATH) with `args` and the window test environment plus
  /// `env`, in `cwd` when given; stderr goes to a file.
  pid_t Spawn(const std::string& binary, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& env = {}, const fs::path& cwd = {}) {
    const std::string errPath = (dir_ / "stderr").string();
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      unsetenv("KINNOLI_ASSETS");
      for (const auto& [k, v] : env)  // an empty value removes the variable
        if (v.empty())
          unsetenv(k.c_str());
        else
          setenv(k.c_str(), v.c_str(), 1);
      if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(125);
      if (!freopen(errPath.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(126);
      std::vector<char*> argv{const_cast<char*>(binary.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execvp(binary.c_str(), argv.data());  // a bare name is looked up in PATH, as a shell would
      _exit(127);
    }
    return pid;
  }
  Outcome Wait(pid_t pid) {
    int raw = 0;
    waitpid(pid, &raw, 0);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir_ / "stderr")};
  }
  Outcome Run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {}) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--data-dir", (dir_ / "data").string(), "--seed", "1"});
    return Wait(Spawn(KINNOLI_BIN_PATH, all, env));
  }
  void ExpectNoDisplayLine(const Outcome& o);

  fs::path dir_;
};

/// Width and height from a PNG's header (the IHDR chunk always comes first), or {0, 0}.
std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path& path) {
  const std::string b = Slurp(path);
  if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) return {0, 0};
  auto be32 = [&](size_t at) {
    std::uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

TEST_F(WindowBinaryTest, ScreenshotIsAPngOfTheLogicalScreen) {
  struct Case {
    std::vector<std::string> size;
    std::uint32_t width, height;
    std::string at, until;
  };
  for (const Case& c : {Case{{}, 1280, 720, "1", "1.5"}, Case{{"--width", "800", "--height", "600"}, 800, 600,
                                                             "0.2", "0.3"}}) {
    SCOPED_TRACE(c.width);
    const fs::path shot = dir_ / ("shot" + std::to_string(c.width) + ".png");
    std::vector<std::string> args{"--screenshot", shot.string(), "--at", c.at, "--until", c.until};
    args.insert(args.end(), c.size.begin(), c.size.end());
    const Outcome o = Run(args);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(PngSize(shot), std::make_pair(c.width, c.height)) << o.err;
  }
}

TEST_F(WindowBinaryTest, AWindowOfAnotherShapeLetterboxesTheWholeGame) {
  // The game keeps its 16:9 screen: a 4:3 or portrait window shows all of the menu between dark bars, the
  // gear and the close button included, rather than a cropped middle. The three run side by side.
  struct Case {
    int width, height;
    pid_t pid = 0;
  };
  std::vector<Case> cases{{800, 600}, {1024, 768}, {390, 844}};
  auto shotOf = [&](const Case& c) { return dir_ / ("shape" + std::to_string(c.width) + ".png"); };
  for (Case& c : cases) {
    const std::string w = std::to_string(c.width);
    c.pid = Spawn(KINNOLI_BIN_PATH, {"--screenshot", shotOf(c).string(), "--at", "5.5", "--until", "5.6", "--width", w,
                                     "--height", std::to_string(c.height), "--data-dir", (dir_ / ("data" + w)).string(),
                                     "--seed", "1"});
  }
  for (Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const Outcome o = Wait(c.pid);
    ASSERT_EQ(o.status, 0) << o.err;
    SDL_Surface* loaded = IMG_Load(shotOf(c).string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(img, nullptr);
    auto dark = [&](int x, int y) {
      const Uint32 v = static_cast<const Uint32*>(img->pixels)[y * (img->pitch / 4) + x];
      return ((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255) < 30;
    };
    const int picture = c.width * 9 / 16;  // the game's height at this width
    const int bar = (c.height - picture) / 2;
    EXPECT_TRUE(dark(c.width / 2, bar / 2)) << "a bar above";
    EXPECT_TRUE(dark(c.width / 2, c.height - 1 - bar / 2)) << "a bar below";
    EXPECT_FALSE(dark(c.width / 2, c.height / 2)) << "the game between them";
    EXPECT_FALSE(dark(c.width - 2, c.height - bar - 2)) << "the menu reaches the window's right edge";
    SDL_FreeSurface(img);
  }
}

TEST_F(WindowBinaryTest, WithoutADisplayOneLinePointsToHeadless) {
  // A driver that cannot open, and no display at all (SDL would fall back to an invisible driver).
  for (const std::map<std::string, std::string>& env :
       {std::map<std::string, std::string>{{"SDL_VIDEODRIVER", "nonexistent"}},
        std::map<std::string, std::string>{{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}})
    ExpectNoDisplayLine(Run({"--until", "1"}, env));
}

void WindowBinaryTest::ExpectNoDisplayLine(const Outcome& o) {
  EXPECT_EQ(o.status, 1);
  std::vector<std::string> ours;
  std::istringstream lines(o.err);
  for (std::string line; std::getline(lines, line);)
    if (line.find("display") != std::string::npos) ours.push_back(line);
  ASSERT_EQ(ours.size(), 1u) << o.err;
  EXPECT_EQ(ours[0].rfind("kinnoli: no display available (SDL: ", 0), 0u) << ours[0];
  EXPECT_NE(ours[0].find("--headless"), std::string::npos) << ours[0];
  EXPECT_FALSE(fs::exists(dir_ / "data")) << "nothing of the game is touched";
}

TEST_F(WindowBinaryTest, AScreenshotThatCannotBeWrittenIsAFailedRun) {
  const Outcome o = Run({"--screenshot", (dir_ / "missing" / "shot.png").string(), "--at", "0.2", "--until", "0.4"});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("cannot write the screenshot"), std::string::npos) << o.err;
}

// A session logout or a service manager stops the game with a signal: it saves and quits in every mode,
// kiosk mode too (where a close request is ignored).
TEST_F(WindowBinaryTest, StopSignalsSaveAndQuitInEveryMode) {
  struct Case {
    const char* label;
    std::vector<std::string> flags;
    int signo;
    const char* name;
  };
  const std::vector<Case> cases = {
      {"SIGTERM", {}, SIGTERM, "SIGTERM"},
      {"SIGTERM in kiosk mode", {"--kiosk"}, SIGTERM, "SIGTERM"},
      {"SIGINT in kiosk mode", {"--kiosk"}, SIGINT, "SIGINT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path trace = dir_ / (std::string(c.label) + ".jsonl"), data = dir_ / c.label;
    fs::remove(dir_ / "stderr");  // the last case's first frame must not count for this one
    std::vector<std::string> args{"--data-dir", data.string(), "--seed", "1", "--trace", trace.string()};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    const pid_t pid = Spawn(KINNOLI_BIN_PATH, args, {{"KINNOLI_TIMING", "1"}});
    // Wait for the first frame, so the signal arrives in the frame loop rather than during start-up.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Slurp(dir_ / "stderr").find("first frame after") == std::string::npos &&
           std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool drew = Slurp(dir_ / "stderr").find("first frame after") != std::string::npos;
    kill(pid, c.signo);
    int raw = 0;
    giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(pid, &raw, WNOHANG) == 0 && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool exited = WIFEXITED(raw) || WIFSIGNALED(raw);
    if (!exited) {
      kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
    }
    ASSERT_TRUE(drew) << "no first frame within 30 s: " << Slurp(dir_ / "stderr");
    ASSERT_TRUE(exited) << "still running 30 s after the signal";
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << Slurp(dir_ / "stderr");
    const std::string text = Slurp(trace);
    ASSERT_FALSE(text.empty());
    const size_t last = text.rfind('\n', text.size() - 2);
    const std::string lastLine = text.substr(last == std::string::npos ? 0 : last + 1);
    EXPECT_NE(lastLine.find("\"kind\":\"quit\""), std::string::npos) << "the trace ends with the quit: " << lastLine;
    EXPECT_NE(text.find(std::string("stopping on ") + c.name + "; saving"), std::string::npos);
    const std::string prefs = Slurp(data / "prefs.txt");
    EXPECT_EQ(prefs.rfind("kinnoli-prefs 1\n", 0), 0u) << prefs;
    EXPECT_NE(prefs.find("\tPlayTimeDay\t"), std::string::npos) << prefs;
  }
}

// Started from the menu while the game plays, a second copy is turned away before it opens the sound device
// (SDL's disk driver would make its file) or a window, and exits 3.
TEST_F(WindowBinaryTest, ASecondCopyIsTurnedAwayBeforeItOpensTheSoundDevice) {
  fs::create_directories(dir_ / "data");
  const int held = ::open((dir_ / "data" / "kinnoli.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const fs::path sound = dir_ / "sound.raw";
  const Outcome second = Run({"--until", "1", "--screenshot", (dir_ / "shot.png").string(), "--at", "0.5"},
                             {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", sound.string()}});
  ::close(held);
  EXPECT_EQ(second.status, 3) << second.err;
  EXPECT_NE(second.err.find("the game is already running on the data folder"), std::string::npos) << second.err;
  EXPECT_FALSE(fs::exists(sound)) << "the sound device was opened";
  EXPECT_FALSE(fs::exists(dir_ / "shot.png")) << "a frame was drawn";

  // With the folder free, the same run opens the device: the check above can see it.
  const Outcome first = Run({"--until", "1"}, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", sound.string()}});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_TRUE(fs::exists(sound));
}

TEST_F(WindowBinaryTest, AnInstalledCopyStartedThroughPathFindsItsShareFolder) {
  // The installed layout, PREFIX/bin/kinnoli beside PREFIX/share/kinnoli-data, started by name through
  // PATH from another folder, as a desktop entry does: argv[0] is then just "kinnoli".
  const fs::path prefix = dir_ / "prefix";
  const fs::path data = (prefix / "bin" / Kinnoli::Assets::InstalledRelativeRoot()).lexically_normal();
  fs::create_directories(prefix / "bin");
  fs::create_directories(data / "sfx");
  fs::create_directories(dir_ / "elsewhere");
  fs::copy_file(KINNOLI_BIN_PATH, prefix / "bin" / "kinnoli");
  std::ofstream(data / "sfx" / "readme.txt") << "no sounds here\n";
  const std::map<std::string, std::string> env{{"PATH", (prefix / "bin").string() + ":/usr/bin:/bin"}};
  const std::vector<std::string> args{"--headless", "--until", "0.1", "--data-dir", (dir_ / "data").string(),
                                      "--seed", "1"};
  const Outcome installed = Wait(Spawn("kinnoli", args, env, dir_ / "elsewhere"));
  ASSERT_EQ(installed.status, 0) << installed.err;
  EXPECT_EQ(installed.err.find("no asset folder"), std::string::npos) << installed.err;

  // Without the share folder, the warning names every place looked in.
  fs::remove_all(data);
  const Outcome bare = Wait(Spawn("kinnoli", args, env, dir_ / "elsewhere"));
  ASSERT_EQ(bare.status, 0) << bare.err;
  EXPECT_NE(bare.err.find("no asset folder found; sounds are silent (looked in " + (prefix / "bin" / "assets").string()),
            std::string::npos)
      << bare.err;
}

// ---------------------------------------------------------------- input mapping

class InputMapperTest : public ::testing::Test {
 protected:
  static SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = button;
    return e;
  }
  static SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event KeyDown(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
  }
  /// One frame: the events, then the engine's step.
  void Frame(const std::vector<SDL_Event>& events) {
    for (const SDL_Event& e : events) input.Handle(e, engine);
    input.Flush(engine);
    engine.Step(1.0 / 60);
  }
  Kinnoli::Vec2 Pos() const { return {engine.mousePos.x, engine.mousePos.y}; }

  Kinnoli::Engine engine;
  Kinnoli::Sdl::InputMapper input{1280, 720};
};

TEST_F(InputMapperTest, MouseArrivesInLogicalPixelsFromTheBottomLeft) {
  Frame({Button(SDL_MOUSEBUTTONDOWN, 100, 20)});
  EXPECT_TRUE(engine.mouseDown);
  EXPECT_EQ(Pos(), (Kinnoli::Vec2{100, 700}));
  Frame({Motion(300, 400), Motion(310, 410)});
  EXPECT_TRUE(engine.mouseHeld);
  EXPECT_EQ(Pos(), (Kinnoli::Vec2{310, 310})) << "the last move of the frame counts";
  Frame({Button(SDL_MOUSEBUTTONUP, 320, 420)});
  EXPECT_TRUE(engine.mouseUp);
  EXPECT_EQ(Pos(), (Kinnoli::Vec2{320, 300}));
}

TEST_F(InputMapperTest, OnlyRealLeftPressesOnTheGameCount) {
  struct Case {
    const char* what;
    SDL_Event event;
  };
  for (const Case& c : {Case{"made up from a touch", Button(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID)},
                        Case{"right button", Button(SDL_MOUSEBUTTONDOWN, 50, 50, 0, SDL_BUTTON_RIGHT)},
                        Case{"left letterbox bar", Button(SDL_MOUSEBUTTONDOWN, -30, 50)},
                        Case{"below the screen", Button(SDL_MOUSEBUTTONDOWN, 50, 760)}}) {
    SCOPED_TRACE(c.what);
    Frame({c.event});
    EXPECT_FALSE(engine.mouseDown);
    EXPECT_FALSE(engine.mouseHeld);
  }
}

TEST_F(InputMapperTest, TheFirstFingerDrivesThePointer) {
  Frame({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Button(SDL_MOUSEBUTTONDOWN, 640, 180, SDL_TOUCH_MOUSEID)});
  EXPECT_TRUE(engine.mouseDown);
  EXPECT_EQ(Pos(), (Kinnoli::Vec2{640, 540}));
  // A second finger, and the mouse, neither move nor release the pointer while the first is down.
  Frame({Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f), Motion(5, 5),
         Finger(SDL_FINGERUP, 8, 0.1f, 0.1f), Button(SDL_MOUSEBUTTONUP, 5, 5)});
  EXPECT_FALSE(engine.mouseDown);
  EXPECT_FALSE(engine.mouseUp);
  EXPECT_TRUE(engine.mouseHeld);
  EXPECT_EQ(Pos(), (Kinnoli::Vec2{640, 540}));
  Frame({Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f)});
  EXPECT_EQ(Pos(), (Kinnoli::Vec2{320, 360}));
  Frame({Finger(SDL_FINGERUP, 7, 0.25f, 0.75f)});
  EXPECT_TRUE(engine.mouseUp);
  EXPECT_EQ(Pos(), (Kinnoli::Vec2{320, 180}));
  // Once it is up, the next finger takes over.
  Frame({Finger(SDL_FINGERDOWN, 8, 0, 1)});
  EXPECT_TRUE(engine.mouseDown);
  EXPECT_EQ(Pos(), (Kinnoli::Vec2{0, 0}));
}

TEST_F(InputMapperTest, EscapeAndTheAndroidBackKeyMeanBack) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    Frame({KeyDown(key)});
    EXPECT_TRUE(engine.backDown) << key;
  }
  Frame({KeyDown(SDLK_ESCAPE, 1), KeyDown(SDLK_SPACE)});
  EXPECT_FALSE(engine.backDown) << "a held key's repeats and other keys are not Back";
}

// The mapper leaves letterboxing to SDL: with a logical size set, SDL's renderer rewrites mouse positions to
// logical pixels and finger positions to 0..1 across the drawn area. Should SDL stop doing so, this fails.
/// Sets environment variables for one scope and puts the old values back.
class ScopedEnv {
 public:
  explicit ScopedEnv(std::map<std::string, std::string> values) {
    for (const auto& [k, v] : values) {
      const char* old = std::getenv(k.c_str());
      saved_.emplace_back(k, old ? std::optional<std::string>(old) : std::nullopt);
      setenv(k.c_str(), v.c_str(), 1);
    }
  }
  ~ScopedEnv() {
    for (const auto& [k, v] : saved_)
      if (v)
        setenv(k.c_str(), v->c_str(), 1);
      else
        unsetenv(k.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SdlLetterboxTest, SdlMapsPointerEventsIntoTheLogicalArea) {
  const ScopedEnv env({{"SDL_VIDEODRIVER", "offscreen"},
                       {"SDL_RENDER_DRIVER", "software"},
                       {"SDL_FRAMEBUFFER_ACCELERATION", "0"}});
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("letterbox", 0, 0, 1280, 720, 0);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  // A square screen in a wide window: bars of 280 window pixels left and right, 1.125 pixels per logical one.
  SDL_RenderSetLogicalSize(renderer, 640, 640);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.x = 0.5f;  // window centre
  finger.tfinger.y = 0.25f;
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.windowID = SDL_GetWindowID(window);
  mouse.button.button = SDL_BUTTON_LEFT;
  mouse.button.x = 280 + 90;  // 80 logical pixels right of the bar
  mouse.button.y = 360;
  SDL_PushEvent(&finger);
  SDL_PushEvent(&mouse);

  const Kinnoli::Sdl::InputMapper input(640, 640);
  int seen = 0;
  for (SDL_Event e; SDL_PollEvent(&e);) {
    if (e.type == SDL_FINGERDOWN) {
      ++seen;
      const Kinnoli::Vec2 p = input.FromTouch(e.tfinger.x, e.tfinger.y);
      EXPECT_NEAR(p.x, 320, 0.5);
      EXPECT_NEAR(p.y, 480, 0.5);
    } else if (e.type == SDL_MOUSEBUTTONDOWN) {
      ++seen;
      EXPECT_NEAR(e.button.x, 80, 1);
      EXPECT_NEAR(e.button.y, 320, 1);
    }
  }
  EXPECT_EQ(seen, 2);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

}  // namespace
