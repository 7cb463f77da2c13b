// SPDX-License-Identifier: GPL-3.0-or-later
// Every built menu entry, read from the menu itself, played by the autoplayer from launch to its game over:
// headless speed (game seconds per wall second, logic only), and the same game drawn with SDL's software
// renderer at 1280×720, every frame timed and counted against its scene. The busiest scene of a game is
// the one whose frames cost most on average, logic plus drawing; its logic and logic-plus-drawing costs
// are reported (mean microseconds per frame). Pictures are warmed as the window warms them: a new scene's
// are drawn ahead while the clock waits (not timed), hidden ones are asked for now and then and uploaded
// a little every frame (timed with the drawing). Each frame of a scene switch is timed on its own as well
// (the main thread's work only: the worker paints on another core), and the slowest is reported.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/analytics_init.h"
#include "run/autoplay.h"
#include "backends/sdl/renderer.h"
#include "platform/services/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "scenes/catalogue.h"
#include "stickers/egg_button.h"

#include "bench_world.h"

using namespace Kinnoli;

namespace {
constexpr int kWidth = 1280, kHeight = 720;
constexpr double kGameLimit = 600;  // game seconds: no game takes this long
using Clock = std::chrono::steady_clock;


std::vector<std::string> MenuEntries() {
  BenchWorld w(1);
  w.engine->BootNamed("MainMenu");
  return Headless::BuiltEntries();
}

constexpr int kFramesAfterSwitch = 5;  // a new scene's first frames still count as its switch

/// What the window does when a scene has loaded: its pictures drawn ahead before its first frame, the last
/// frame shown again meanwhile. The frame that loaded the scene (from `frameStart`) goes on to ask for
/// the pictures and upload some within the frame's budget; each frame of the wait shows the last frame
/// again, then uploads within its budget and waits for the next frame, unless the last picture landed.
/// The work of each frame up to its showing is noted in `slowest` (seconds). Returns where the work of
/// the frame that goes on to draw the new scene began.
Clock::time_point WarmNewScene(Sdl::SceneRenderer& scene, Engine& engine, SDL_Renderer* renderer,
                               Clock::time_point frameStart, double& slowest) {
  using namespace Sdl::PictureWarmth;
  scene.PrepareNewScene(engine);
  const Clock::time_point held = Clock::now();
  Clock::time_point from = frameStart;
  auto budget = [&] {
    return std::max(1.0, kWarmBudgetMs - std::chrono::duration<double, std::milli>(Clock::now() - from).count());
  };
  bool ready = scene.Pump(budget());
  while (!ready && std::chrono::duration<double>(Clock::now() - held).count() < kWarmLimitSeconds) {
    scene.Repeat();
    SDL_RenderFlush(renderer);
    slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - from).count());
    from = Clock::now();
    ready = scene.Pump(budget());
    if (ready) break;
    std::this_thread::sleep_for(std::chrono::microseconds(16'667));  // the window waits for its next frame
    from = Clock::now();
  }
  scene.ForgetOtherScenes();
  return from;
}

struct SceneCost {
  double logic = 0, draw = 0;  // seconds, summed over the scene's frames
  long frames = 0;
};

/// One game from launch to its game over. With `renderer`, every frame is drawn too and its costs are
/// added to `costs` under the active scene's name; the slowest frame of its scene switches (seconds) is
/// kept in `slowestSwitch`. Returns the game seconds played.
double PlayOneGame(std::uint64_t seed, const std::string& entry, SDL_Renderer* renderer,
                   std::map<std::string, SceneCost>* costs, double* slowestSwitch = nullptr) {
  BenchWorld w(seed);
  Engine& engine = *w.engine;
  Headless::Autoplayer player(engine, entry);
  bool over = false;
  player.onGameOver = [&over](const std::string&, int) { over = true; };
  engine.AddFrameStartHook([&] { player.Step(); });
  engine.AddFrameEndHook([&] { w.analytics.AdvanceTo(engine.time()); });
  std::optional<Sdl::SceneRenderer> scene;
  if (renderer) scene.emplace(renderer);
  bool sceneLoaded = false;
  const ListenerHandle loaded = SceneLoader::AddLoadListener([&sceneLoaded](const ActiveScene&) { sceneLoaded = true; });
  engine.Boot(0);
  sceneLoaded = false;  // as in the window, the first frame makes its own pictures
  long long frames = 0;
  int afterSwitch = 0;  // frames of the new scene still counted as its switch
  double slowest = 0;  // of this game's switch frames
  while (!over && engine.time() < kGameLimit) {
    const Clock::time_point start = Clock::now();
    engine.Step(kFrame);
    if (!scene) continue;
    const Clock::time_point stepped = Clock::now();
    Clock::time_point drawFrom = stepped;
    Clock::time_point frameFrom = start;  // after a switch's wait: where the frame that draws began
    if (sceneLoaded) {
      sceneLoaded = false;
      frameFrom = WarmNewScene(*scene, engine, renderer, start, slowest);
      drawFrom = Clock::now();
      afterSwitch = kFramesAfterSwitch;
    } else if (frames % Sdl::PictureWarmth::kPrepareEveryFrames == 0) {
      scene->Prepare(engine);
    }
    ++frames;
    scene->Pump(Sdl::PictureWarmth::kIdleBudgetMs);
    scene->Draw(engine);
    SDL_RenderFlush(renderer);
    const Clock::time_point drawn = Clock::now();
    SceneCost& c = (*costs)[engine.activeScene().name];
    c.logic += std::chrono::duration<double>(stepped - start).count();
    c.draw += std::chrono::duration<double>(drawn - drawFrom).count();
    ++c.frames;
    if (afterSwitch > 0) {
      --afterSwitch;
      slowest = std::max(slowest, std::chrono::duration<double>(drawn - frameFrom).count());
    }
  }
  if (slowestSwitch) *slowestSwitch = std::max(*slowestSwitch, slowest);
  return over ? engine.time() : -1;
}

void BM_Headless(benchmark::State& state, const std::string& entry) {
  double gameSeconds = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    const double played = PlayOneGame(seed++, entry, nullptr, nullptr);
    if (played < 0) {
      state.SkipWithError("the game did not reach its end");
      return;
    }
    gameSeconds += played;
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s_per_game"] = gameSeconds / static_cast<double>(state.iterations());
}

void BM_Drawn(benchmark::State& state, const std::string& entry) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError(SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  std::map<std::string, SceneCost> costs;
  double slowestSwitch = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) PlayOneGame(seed++, entry, renderer, &costs, &slowestSwitch);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);

  // The start-up screen and the menu are not the game's.
  std::string busiest;
  double worst = -1;
  for (const auto& [name, c] : costs) {
    if (name == "Splash" || name == "MainMenu" || c.frames == 0) continue;
    const double mean = (c.logic + c.draw) / static_cast<double>(c.frames);
    if (mean > worst) {
      worst = mean;
      busiest = name;
    }
  }
  if (busiest.empty()) {
    state.SkipWithError("no scene of the game was drawn");
    return;
  }
  const SceneCost& c = costs[busiest];
  const double frames = static_cast<double>(c.frames);
  state.SetLabel(busiest);
  state.counters["logic_us"] = c.logic / frames * 1e6;
  state.counters["frame_us"] = (c.logic + c.draw) / frames * 1e6;
  state.counters["switch_frame_ms"] = slowestSwitch * 1e3;
}

}  // namespace

int main(int argc, char** argv) {
  for (const std::string& entry : MenuEntries()) {
    benchmark::RegisterBenchmark(("Headless/" + entry).c_str(), BM_Headless, entry)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.3);
    benchmark::RegisterBenchmark(("Drawn/" + entry).c_str(), BM_Drawn, entry)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
