// SPDX-License-Identifier: GPL-3.0-or-later
#include <string_view>
#include "backends/sdl/app.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "run/session.h"
#include "backends/sdl/audio.h"
#include "backends/sdl/fonts.h"
#include "backends/sdl/input.h"
#include "backends/sdl/renderer.h"
#include "platform/media/assets.h"
#include "platform/services/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/core/scene.h"

namespace Kinnoli::Sdl {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Taken while the program is loaded: the fallback start when /proc cannot tell.
const SteadyClock::time_point g_loadedAt = SteadyClock::now();

/// Milliseconds since the process was started (exec, loading and linking included when /proc tells).
double ProcessAgeMs() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Field 22 (start time, clock ticks after boot) counts from the closing parenthesis of the name.
  const size_t close = text.rfind(')');
  timespec now{};
  const long ticks = sysconf(_SC_CLK_TCK);
  if (close != std::string::npos && ticks > 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
    std::istringstream rest(text.substr(close + 1));
    std::string field;
    unsigned long long start = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i)
      if (i == 22) start = std::strtoull(field.c_str(), nullptr, 10);
    if (start > 0) {
      const double nowMs = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
      return nowMs - static_cast<double>(start) * 1e3 / static_cast<double>(ticks);
    }
  }
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - g_loadedAt).count();
}

/// With KINNOLI_TIMING=1, every frame longer than this is named as it happens (seconds).
constexpr double kSlowFrame = 0.05;
constexpr double kLateFrame = 1.0 / 30;  // two refreshes at 60 Hz: a frame a player sees missing
using PictureWarmth::kIdleBudgetMs;
using PictureWarmth::kPrepareEveryFrames;
using PictureWarmth::kWarmBudgetMs;
using PictureWarmth::kWarmLimitSeconds;

bool TimingWanted() {
  const char* v = std::getenv("KINNOLI_TIMING");
  return v && std::string(v) == "1";
}

/// The SDL side of a run, torn down in the reverse order of making.
struct Video {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool vsync = false;
  int refreshRate = 0;  // Hz, 0 when the display does not say

  ~Video() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

/// Started from the desktop's menu, a second copy would otherwise seem to do nothing: it says so in a small
/// window, and waits for its OK (stderr has had the line already). SDL's invisible drivers, chosen on
/// purpose (tests, CI), show nothing.
void TellAlreadyRunning() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::string_view(driver) == "dummy" || std::string_view(driver) == "offscreen")) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Kinnoli", "Kinnoli is already running.", nullptr);
}

int NoDisplay() {
  std::cerr << "kinnoli: no display available (SDL: " << SDL_GetError() << "); try --headless\n";
  return 1;
}

/// True when the machine shows a graphics device OpenGL could run on. Without one, Mesa emulates OpenGL on
/// the processor (llvmpipe): about 70 MB and 60 ms of start-up for nothing SDL's own software renderer
/// cannot draw, so the window then skips OpenGL altogether.
bool HasGpu() {
#ifdef __linux__
  std::error_code ec;
  for (const char* node : {"/dev/dri", "/dev/nvidiactl"})
    if (std::filesystem::exists(node, ec)) return true;
  return false;
#else
  return true;
#endif
}

/// Fills the window's display, or gives the window back its own size. The window is moved and sized to the
/// display's bounds as well as switched: without a window manager (a kiosk session, a bare X server) the
/// switch alone leaves the window at its old size while the renderer draws for the whole screen, so only
/// the window's corner of the picture shows.
void SetFullscreen(SDL_Window* window, bool on, int width, int height) {
  if (on) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) == 0) {
      SDL_SetWindowPosition(window, bounds.x, bounds.y);
      SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(window, 0);
  SDL_SetWindowSize(window, width, height);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

/// The options the game itself runs with in a window: the logical screen is the default 16:9 one, whatever
/// size the window was asked to be, so scenes laid out for 16:9 are letterboxed, never cropped.
Headless::Options GameScreen(const Headless::Options& options) {
  Headless::Options game = options;
  const Headless::Options defaults;
  game.width = defaults.width;
  game.height = defaults.height;
  return game;
}

/// SDL's video, when there is a display to show it on.
bool InitVideo() {
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // SIGTERM and SIGINT are the session's (they save and quit even in kiosk mode), not a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL_RENDER_DRIVER in the environment still chooses; these are only the defaults.
  if (!HasGpu()) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the window surface too, not through OpenGL
  }
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");  // a windowed game: leave the desktop alone
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  // With no display SDL falls back to a driver nobody can see; only a deliberate choice of one counts.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") &&
      !(asked && std::string_view(asked) == driver)) {
    SDL_SetError("no display found (only the invisible '%s' video driver works here)", driver);
    return false;
  }
  return true;
}

bool OpenVideo(const Headless::Options& options, Video& video) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  video.window = SDL_CreateWindow("Kinnoli", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
  if (!video.window) return false;
  if (options.fullscreen) SetFullscreen(video.window, true, options.width, options.height);
  video.renderer = SDL_CreateRenderer(video.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!video.renderer) {
    Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    video.renderer = SDL_CreateRenderer(video.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!video.renderer) return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(video.renderer, &info) == 0) video.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(video.window)), &mode) == 0)
    video.refreshRate = mode.refresh_rate;
  // Any window shape shows the whole logical screen, letterboxed; mouse positions arrive in its pixels.
  const Headless::Options game = GameScreen(options);
  SDL_RenderSetLogicalSize(video.renderer, game.width, game.height);
  return true;
}

void SetIcon(SDL_Window* window) {
  const std::string& root = Assets::Root();
  if (root.empty()) return;
  const std::string path = (std::filesystem::path(root) / "icons" / "kinnoli.svg").string();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  if (SDL_Surface* icon = IMG_Load(path.c_str())) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
}

/// Keeps frames to the game's frame rate: vsync where it matches, a sleep for the rest of the frame where
/// vsync is off or the display is faster than the game wants.
class Pacer {
 public:
  Pacer(bool vsync, int refreshRate) : vsync_(vsync), refreshRate_(refreshRate) {}

  /// After a frame: waits out what is left of a frame at `fps` frames per second. A frame that showed
  /// nothing new (`presented` false) had no present to hold it back, and its wait ends early on input.
  /// Once the screen has stood still for half a second the game steps at half the rate until something
  /// changes or a touch comes: an idle game costs half as much, and a touch is still answered at once.
  void Wait(int fps, bool presented = true) {
    fps = std::clamp(fps, 1, 240);
    idleFrames_ = presented ? 0 : idleFrames_ + 1;
    if (idleFrames_ >= fps / 2) fps = std::max(1, fps / 2);
    // A display refreshing no faster than wanted already holds each present back long enough, unless the
    // window is hidden: some desktops then return from a present at once.
    if (presented && vsync_ && !hidden_ && refreshRate_ > 0 && refreshRate_ <= fps + fps / 20) {
      next_ = SteadyClock::now();
      return;
    }
    const auto period = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / fps));
    const auto now = SteadyClock::now();
    next_ = next_ == SteadyClock::time_point{} ? now + period : next_ + period;
    if (next_ < now - period) next_ = now;  // far behind: start afresh rather than racing to catch up
    // With vsync the present that follows finishes the wait; stop a little early so it is not missed.
    const auto slack = vsync_ && presented ? std::chrono::milliseconds(2) : std::chrono::milliseconds(0);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next_ - slack - now);
    if (left.count() <= 0) return;
    if (presented)
      SDL_Delay(static_cast<Uint32>(left.count()));
    else if (SDL_WaitEventTimeout(nullptr, static_cast<int>(left.count())) == 1)
      next_ = SteadyClock::now();  // a touch ends the idle wait at once, and the frames after it keep time
  }

  /// Follows the window being minimised or hidden and shown again.
  void Watch(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return;
    const auto e = event.window.event;
    if (e == SDL_WINDOWEVENT_MINIMIZED || e == SDL_WINDOWEVENT_HIDDEN) hidden_ = true;
    if (e == SDL_WINDOWEVENT_RESTORED || e == SDL_WINDOWEVENT_SHOWN || e == SDL_WINDOWEVENT_EXPOSED) hidden_ = false;
  }

 private:
  bool vsync_;
  bool hidden_ = false;
  int refreshRate_;
  int idleFrames_ = 0;  // frames running that showed nothing new
  SteadyClock::time_point next_{};
};

/// Kiosk mode on the window: the whole screen, the keyboard held (desktop shortcuts stay with the
/// game where the desktop allows it) and no system cursor (the game draws its own pointer).
class KioskWindow {
 public:
  /// Applies App::kioskMode() when it changed; `fullscreen` is the window's shape outside kiosk mode.
  void Follow(SDL_Window* window, bool fullscreen, int width, int height) {
    const bool on = App::kioskMode();
    if (applied_ && on == on_) return;
    applied_ = true;
    on_ = on;
    SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
    if (on || !fullscreen) SetFullscreen(window, on || fullscreen, width, height);
    SDL_SetWindowKeyboardGrab(window, on ? SDL_TRUE : SDL_FALSE);
  }

 private:
  bool applied_ = false, on_ = false;
};

// Pictures are painted in large short-lived buffers, many on the worker thread. Left to itself, glibc
// raises its mmap threshold after the first such buffer is freed, and from then on serves them from
// heaps that stay resident once freed (the worker's arena among them). A fixed threshold keeps every
// big buffer in its own mapping, given back the moment it is freed.
void ReleaseBigBuffersOnFree() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace

int RunWindow(const Headless::Options& options, const std::function<void(Engine&)>& registerScenes) {
  // The game always plays on its own 16:9 screen; the window's size or shape (--width, --height,
  // fullscreen, a resize) only letterboxes it.
  const Headless::Options game = GameScreen(options);
  const bool timing = TimingWanted();
  ReleaseBigBuffersOnFree();
  // The font set-up takes some milliseconds to read; it is read while the window opens, which mostly
  // waits on the display.
  std::jthread fonts([] { FontFinder::ReadSystemSetUp(); });
  if (!InitVideo()) return NoDisplay();
  // Then the data folder: a copy started while another plays opens neither a window nor the sound device.
  int status = 0;
  std::unique_ptr<Headless::DataFolderClaim> claim = Headless::DataFolderClaim::Take(game, status);
  if (!claim) {
    if (status == 3) TellAlreadyRunning();
    return status;
  }
  Video video;
  if (!OpenVideo(options, video)) return NoDisplay();

  std::unique_ptr<MixerAudio> audio = std::make_unique<MixerAudio>();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    Log::Warning(std::string("no sound device (") + SDL_GetError() + "); the game goes on silent");
  else
    audio->Open();

  std::unique_ptr<Headless::Session> session =
      Headless::Session::Start(game, registerScenes, status, std::move(claim));
  if (!session) return status;
  Engine& engine = session->engine();
  if (audio->isOpen()) engine.SetAudioBackend(audio.get());
  // A parent who passed the birth-year check gets the page in the browser; headless runs only trace it.
  App::SetOpenUrlEnabled(true);

  auto scene = std::make_unique<SceneRenderer>(video.renderer);
  InputMapper input(game.width, game.height);
  Pacer pacer(video.vsync, video.refreshRate);
  KioskWindow kiosk;
  bool shot = options.screenshotPath.empty();
  bool firstFrame = true;
  long long frames = 0;  // shown
  long long steps = 0;   // stepped: an idle screen steps without showing anything new
  long long late = 0;  // frames after the first that took longer than kLateFrame
  double slowest = 0, slowestAt = 0;  // seconds: the longest frame after the first, and the game time it began at
  // A scene switch's frames: those that wait for the new scene's pictures and its first few.
  constexpr int kFramesAfterSwitch = 5;
  int switchFramesLeft = 0;
  double slowestSwitch = 0, busiestSwitch = 0;  // seconds: shown to shown, and a frame's own work
  SteadyClock::time_point workFrom{};  // where the frame being made began its work (after the pacer's wait)
  double slowestSave = 0;             // seconds: the longest work of a frame in which the preferences were saved
  long savesSeen = 0, savingFrames = 0;
  const SteadyClock::time_point loopStart = SteadyClock::now();
  SteadyClock::time_point lastShown{};
  // Frames are timed from one shown picture to the next: what a player sees as a hitch. After an idle
  // stretch (frames that showed nothing new) a frame is timed from its own start.
  SteadyClock::time_point frameStart{};
  bool idleBefore = false;
  auto present = [&] {
    SDL_RenderPresent(video.renderer);
    const SteadyClock::time_point now = SteadyClock::now();
    if (frames++ > 0) {
      const double real = std::chrono::duration<double>(now - (idleBefore ? frameStart : lastShown)).count();
      if (real > slowest) slowest = real, slowestAt = engine.time();
      if (switchFramesLeft > 0) {
        --switchFramesLeft;
        slowestSwitch = std::max(slowestSwitch, real);
        busiestSwitch = std::max(busiestSwitch, std::chrono::duration<double>(now - workFrom).count());
      }
      if (real > kLateFrame) ++late;
      if (timing && real > kSlowFrame)
        std::cerr << "kinnoli: slow frame " << static_cast<long>(real * 1000) << " ms (at game time " << engine.time()
                  << " s, scene \"" << SceneLoader::Active().name << "\")\n";
    }
    lastShown = now;
    idleBefore = false;
  };
  auto poll = [&] {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT)
        App::CloseRequested();  // kiosk mode keeps the window open
      else if (event.type == SDL_APP_TERMINATING)
        App::Quit();
      else if (!input.Handle(event, engine))
        pacer.Watch(event);
      if (event.type == SDL_WINDOWEVENT &&
          (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
           event.window.event == SDL_WINDOWEVENT_RESTORED))
        scene->Invalidate();  // what the window showed is gone: draw it in full
    }
  };
  bool sceneLoaded = false;
  const ListenerHandle loaded = SceneLoader::AddLoadListener([&sceneLoaded](const ActiveScene&) { sceneLoaded = true; });

  try {
    engine.Boot(0);
    sceneLoaded = false;  // the first frame makes its own pictures: waiting would only delay it
    SteadyClock::time_point last = SteadyClock::now();
    while (!session->Finished()) {
      frameStart = SteadyClock::now();
      workFrom = frameStart;
      SteadyClock::duration heldFor{};  // a new scene's wait for its pictures
      poll();
      input.Flush(engine);
      if (session->Finished()) break;

      const SteadyClock::time_point now = SteadyClock::now();
      const double dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
      last = now;
      engine.Step(dt);
      ++steps;
      audio->Poll();
      kiosk.Follow(video.window, options.fullscreen, options.width, options.height);
      // SDL keeps the screen awake by default; the game lets it sleep where it asks to (good night).
      if (const bool allowed = App::screenSaverAllowed(); allowed != (SDL_IsScreenSaverEnabled() == SDL_TRUE)) {
        if (allowed) SDL_EnableScreenSaver();
        else SDL_DisableScreenSaver();
      }

      if (sceneLoaded) {
        // The game waits on the last picture (its clock too) until the new scene can be drawn at once.
        sceneLoaded = false;
        switchFramesLeft = std::numeric_limits<int>::max();  // every frame of the wait
        scene->PrepareNewScene(engine);
        const SteadyClock::time_point held = SteadyClock::now();
        // Each frame of the wait turns pictures into textures for at most kWarmBudgetMs of its work (the
        // first has also stepped and asked for them). They are uploaded after the last frame is shown
        // again, in what would be the wait for the next, so the wait keeps time; and once the last is
        // uploaded the new scene is drawn at once, not a frame later.
        auto budget = [&] {
          return std::max(1.0, kWarmBudgetMs - std::chrono::duration<double, std::milli>(SteadyClock::now() - workFrom).count());
        };
        bool ready = scene->Pump(budget());
        while (!ready && !session->Finished() &&
               std::chrono::duration<double>(SteadyClock::now() - held).count() < kWarmLimitSeconds) {
          poll();  // taps wait in the engine's queue for the scene's first frame
          scene->Repeat();
          present();
          workFrom = SteadyClock::now();
          ready = scene->Pump(budget());
          if (ready) break;
          pacer.Wait(App::targetFrameRate());
          workFrom = SteadyClock::now();
        }
        scene->ForgetOtherScenes();
        switchFramesLeft = kFramesAfterSwitch;
        last = SteadyClock::now();  // the wait is not game time
        heldFor = last - held;
        if (timing)
          std::cerr << "kinnoli: a new scene waited " << std::lround(std::chrono::duration<double, std::milli>(heldFor).count())
                    << " ms for its pictures\n";
      } else if (steps % kPrepareEveryFrames == 0) {
        // Keeps hidden pictures ready and finds new objects' ones, on an idle screen too (it steps, but
        // shows nothing new): a panel opened there is painted ahead like anywhere else.
        scene->Prepare(engine);
      }
      scene->Pump(kIdleBudgetMs);
      const bool shootNow = !shot && session->Reached(*options.screenshotAt);
      if (shootNow) scene->Invalidate();  // read back from a target drawn this frame
      scene->Draw(engine);
      if (shootNow) {
        shot = true;
        if (scene->SavePng(options.screenshotPath))
          Log::Info("screenshot " + options.screenshotPath);
        else {
          // Asked for and not written: the run goes on, but does not end as a success.
          Log::Error("cannot write the screenshot " + options.screenshotPath);
          status = 1;
        }
      }
      // An idle screen (nothing moved, faded or came) is not presented again; the game still steps.
      const bool presented = scene->changed() || firstFrame;
      if (presented) present();
      idleBefore = !presented;
      if (firstFrame) {
        firstFrame = false;
        if (timing) std::cerr << "kinnoli: first frame after " << static_cast<long>(ProcessAgeMs()) << " ms\n";
        SetIcon(video.window);  // after the first frame: start-up shows the game sooner
      }
      // A frame that saved is timed by its own work, shown or not, without a new scene's wait for its
      // pictures: the disk must never show in it.
      if (const long saves = Prefs::Store().SaveCount(); saves != savesSeen) {
        savesSeen = saves;
        ++savingFrames;
        const auto work = SteadyClock::now() - frameStart - heldFor;
        slowestSave = std::max(slowestSave, std::chrono::duration<double>(work).count());
      }
      pacer.Wait(App::targetFrameRate(), presented);
    }
  } catch (const std::exception& ex) {
    Log::Error(std::string("kinnoli: the run stopped: ") + ex.what());
    status = 1;
  }

  if (timing && frames > 0) {
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - loopStart).count();
    std::cerr << "kinnoli: " << frames << " frames in " << static_cast<long>(seconds * 1000) << " ms, "
              << static_cast<long>(static_cast<double>(frames) / seconds + 0.5) << " per second, " << late
              << " over 33 ms, slowest "
              << static_cast<long>(slowest * 1000) << " ms (the frame from game time " << slowestAt
              << " s), the slowest at a scene switch " << static_cast<long>(slowestSwitch * 1000)
              << " ms (the busiest of them worked " << static_cast<long>(busiestSwitch * 1000) << " ms); "
              << savingFrames << " frames saved the preferences, the slowest of them worked "
              << static_cast<long>(slowestSave * 1000) << " ms, the longest save held its frame "
              << Prefs::Store().LongestSave() * 1000 << " ms; the game stepped " << steps << " times, "
              << static_cast<long>(static_cast<double>(steps) / seconds + 0.5) << " a second\n";
  }
  scene.reset();    // its textures belong to the SDL renderer
  // Saves the preferences, waits for the writes and closes the trace; sources may still stop their sounds.
  status = std::max(status, session->Close());
  session.reset();
  App::SetOpenUrlEnabled(false);
  audio.reset();
  return status;
}

}  // namespace Kinnoli::Sdl
