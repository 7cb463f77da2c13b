// Frame cost of the feeding and jigsaw games' busiest scenes while a piece is carried: the simulated frame
// (input, pieces, routines, tweens), and the picture drawn by SDL's software renderer at 1280×720.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>

#include "app/analytics_init.h"
#include "backends/headless/autoplay.h"
#include "backends/sdl/renderer.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "scenes/catalogue.h"
#include "stickers/egg_button.h"

using namespace Kinnoli;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWidth = 1280, kHeight = 720;
// The busiest of each game: every feeding scene holds the same parts; a vehicle picture holds all of a
// jigsaw's (six pieces, six slots, the outline, the board) and its own voice object.
constexpr int kFeedingScene = 63, kJigsawScene = 140;

struct BenchWorld {
  PreferenceStore prefs;
  AnalyticsService analytics;
  std::optional<Engine> engine;
  explicit BenchWorld(std::uint64_t seed) {
    Log::SetConsoleEnabled(false);
    Prefs::Use(&prefs);
    Analytics::Use(&analytics);
    AnalyticsInit::ResetClassState();
    EggButton::spriteCache().clear();
    Random::Seed(seed);
    engine.emplace();
    engine->SetScreenSize(kWidth, kHeight);
    Scenes::RegisterAll(*engine);
  }
  ~BenchWorld() {
    engine.reset();
    Prefs::Use(nullptr);
    Analytics::Use(nullptr);
  }
};

// The scene at rest, then the piece pressed; each later frame moves the finger round a circle.
struct Carrying {
  Engine& engine;
  Vec2 at;
  int frame = 0;
  bool carried = false;  ///< the piece follows the finger
  Carrying(Engine& e, const char* piece) : engine(e) {
    engine.RunUntil(2, kFrame);
    SceneObject* o = SceneObject::FindByName(piece);
    at = Headless::WorldToScreen(engine, o->transform.position());
    engine.QueuePointer({PointerEvent::Phase::Press, at});
    engine.Step(kFrame);
    Vec3 before = o->transform.position();
    Step();
    carried = o->transform.position().x != before.x;
  }
  void Step() {
    float a = static_cast<float>(++frame) * 0.08f;
    engine.QueuePointer({PointerEvent::Phase::Move, {at.x - 200 + 120 * std::cos(a), at.y + 120 * std::sin(a)}});
    engine.Step(kFrame);
  }
};

void SimulatedFrame(benchmark::State& state, int scene, const char* piece) {
  BenchWorld w(7);
  w.engine->Boot(scene);
  Carrying carry(*w.engine, piece);
  if (!carry.carried) state.SkipWithError("the piece does not follow the finger");
  for (auto _ : state) carry.Step();
}

void BM_FeedingFrameWhileCarrying(benchmark::State& state) { SimulatedFrame(state, kFeedingScene, "Banana"); }
BENCHMARK(BM_FeedingFrameWhileCarrying)->Unit(benchmark::kMicrosecond);

void BM_JigsawFrameWhileCarrying(benchmark::State& state) { SimulatedFrame(state, kJigsawScene, "1"); }
BENCHMARK(BM_JigsawFrameWhileCarrying)->Unit(benchmark::kMicrosecond);

struct Target {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  ~Target() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

// Drawing only: the clock and the finger move outside the timing.
void DrawnFrame(benchmark::State& state, int scene, const char* piece) {
  Target target;
  if (!target.renderer) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  BenchWorld w(7);
  w.engine->Boot(scene);
  Carrying carry(*w.engine, piece);
  if (!carry.carried) state.SkipWithError("the piece does not follow the finger");
  Sdl::SceneRenderer drawing(target.renderer);
  for (int i = 0; i < 3; ++i) {  // the pictures are made on the first frames
    carry.Step();
    drawing.Draw(*w.engine);
  }
  for (auto _ : state) {
    state.PauseTiming();
    carry.Step();
    state.ResumeTiming();
    drawing.Draw(*w.engine);
    SDL_RenderFlush(target.renderer);
  }
  state.counters["drawn"] = drawing.drawnCount();
  state.counters["kept"] = drawing.layeredCount();
}

void BM_DrawFeedingWhileCarrying(benchmark::State& state) { DrawnFrame(state, kFeedingScene, "Banana"); }
BENCHMARK(BM_DrawFeedingWhileCarrying)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_DrawJigsawWhileCarrying(benchmark::State& state) { DrawnFrame(state, kJigsawScene, "1"); }
BENCHMARK(BM_DrawJigsawWhileCarrying)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A whole game from launch to the sticker, as the autoplayer plays it: game seconds simulated per wall second.
void Playthrough(benchmark::State& state, const char* entry) {
  double gameSeconds = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    BenchWorld w(seed++);
    Engine& engine = *w.engine;
    Headless::Autoplayer player(engine, entry);
    engine.AddFrameStartHook([&] { player.Step(); });
    engine.AddFrameEndHook([&] { w.analytics.AdvanceTo(engine.time()); });
    engine.Boot(0);
    while (engine.time() < 300 && Prefs::GetString("UnlockedStickers").empty()) engine.Step(kFrame);
    gameSeconds += engine.time();
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s_per_game"] = gameSeconds / static_cast<double>(state.iterations());
}

void BM_FeedingPlaythrough(benchmark::State& state) { Playthrough(state, "PlayFeeding"); }
BENCHMARK(BM_FeedingPlaythrough)->Unit(benchmark::kMillisecond);

void BM_JigsawPlaythrough(benchmark::State& state) { Playthrough(state, "PlayJigsawTransport"); }
BENCHMARK(BM_JigsawPlaythrough)->Unit(benchmark::kMillisecond);

}  // namespace
