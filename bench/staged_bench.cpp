// SPDX-License-Identifier: GPL-3.0-or-later
// Frame cost of the games staged inside one scene (mom and baby, tractor, fruit basket, toys pick): one
// logic frame at rest and while a piece is carried, and one SDL software-renderer frame at 1280×720.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>

#include "app/analytics_init.h"
#include "run/autoplay.h"
#include "backends/sdl/renderer.h"
#include "minigames/pieces/draggable.h"
#include "platform/services/analytics.h"
#include "platform/core/engine.h"
#include "platform/media/hint.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/core/random.h"
#include "scenes/catalogue.h"
#include "stickers/egg_button.h"

using namespace Kinnoli;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWidth = 1280, kHeight = 720;

// The first scene of each game, in the benchmark argument's order.
constexpr int kScenes[] = {78, 94, 98, 102};
constexpr const char* kNames[] = {"MomAndBaby", "Tractor", "FruitBasket", "ToysPick"};

// Its own run context: nothing of the run before is left in the services.
struct BenchWorld {
  RunContext context;
  PreferenceStore prefs;
  AnalyticsService analytics;
  std::optional<Engine> engine;
  explicit BenchWorld(int scene) {
    Log::SetConsoleEnabled(false);
    Prefs::Use(&prefs);
    Analytics::Use(&analytics);
    Random::Seed(7);
    engine.emplace();
    engine->SetScreenSize(kWidth, kHeight);
    Scenes::RegisterAll(*engine);
    engine->Boot(scene);
    // Everything has come in: babies and the first mother, the first harvest, all fruits, the first child.
    engine->RunUntil(6, kFrame);
  }
  ~BenchWorld() {
    engine.reset();
    Prefs::Use(nullptr);
    Analytics::Use(nullptr);
  }
};

/// A piece the child may pick up now: its collider is on.
SceneObject* PickablePiece() {
  for (PlayHint* h : PlayHint::Active())
    if (h->kind == PlayHint::Kind::Drag)
      if (auto* col = Piece::ColliderOf(h->owner()); col && col->enabled) return &h->owner();
  return nullptr;
}

void BM_StagedSceneFrame(benchmark::State& state) {
  BenchWorld w(kScenes[state.range(0)]);
  state.SetLabel(kNames[state.range(0)]);
  for (auto _ : state) w.engine->Step(kFrame);
}
BENCHMARK(BM_StagedSceneFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// A piece held and following the finger, the rest of the scene staged around it.
void BM_StagedSceneFrameWhileDragging(benchmark::State& state) {
  BenchWorld w(kScenes[state.range(0)]);
  state.SetLabel(kNames[state.range(0)]);
  SceneObject* piece = PickablePiece();
  if (!piece) {
    state.SkipWithError("nothing to pick up");
    return;
  }
  Vec2 at = Headless::WorldToScreen(*w.engine, Headless::PressPoint(*piece));
  w.engine->QueuePointer({PointerEvent::Phase::Press, at});
  w.engine->Step(kFrame);
  float dx = 0;
  for (auto _ : state) {
    dx = dx > 40 ? 0 : dx + 1;
    w.engine->QueuePointer({PointerEvent::Phase::Move, {at.x + dx, at.y}});
    w.engine->Step(kFrame);
  }
}
BENCHMARK(BM_StagedSceneFrameWhileDragging)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Drawing one frame with a piece carried round in circles (trail and all); the clock runs untimed.
void BM_DrawStagedScene(benchmark::State& state) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError(SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  {
    BenchWorld w(kScenes[state.range(0)]);
    state.SetLabel(kNames[state.range(0)]);
    SceneObject* piece = PickablePiece();
    Sdl::SceneRenderer scene(renderer);
    scene.Draw(*w.engine);
    SDL_RenderFlush(renderer);
    int frame = 0;
    for (auto _ : state) {
      state.PauseTiming();
      w.engine->Step(kFrame);
      const float a = static_cast<float>(++frame) * 0.08f;
      if (piece) piece->transform.SetPosition({2 * std::cos(a), 1.5f * std::sin(a), 0});
      state.ResumeTiming();
      scene.Draw(*w.engine);
      SDL_RenderFlush(renderer);
    }
    state.counters["drawn"] = scene.drawnCount();
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_DrawStagedScene)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
