// SPDX-License-Identifier: GPL-3.0-or-later
// The shapes, drag-and-drop, feeding and jigsaw games: simulation speed of a whole game, the cost of one simulated frame
// of a scene while a piece is carried, and the cost of drawing that frame with SDL's software renderer
// at 1280×720 (CPU time of Draw plus SDL flushing its queue).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <string>

#include "app/analytics_init.h"
#include "run/autoplay.h"
#include "backends/sdl/renderer.h"
#include "minigames/pieces/draggable.h"
#include "platform/services/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/core/random.h"
#include "scenes/catalogue.h"
#include "stickers/egg_button.h"
#include "bench_world.h"

using namespace Kinnoli;

namespace {
constexpr int kWidth = 1280, kHeight = 720;
// The busiest scenes: four shapes' worth of pictures on the boat (hexagon, star, moon with the rig and
// the fountain), and the sea scene with the whale, the dolphin and the shark over the underwater backdrop.
// Every feeding scene holds the same parts; a vehicle picture holds all of a jigsaw's (six pieces and
// their slots, the outline, the board) and its own voice object.
constexpr int kShapeScene = 84, kDragScene = 29, kFeedingScene = 63, kJigsawScene = 140;
const char* const kEntries[] = {"PlayShape", "PlayDragAndDrop", "PlayFeeding", "PlayJigsaw", "PlayJigsawTransport"};



void BM_Playthrough(benchmark::State& state) { MeasurePlaythroughs(state, kEntries[state.range(0)]); }
BENCHMARK(BM_Playthrough)->ArgName("game")->DenseRange(0, std::size(kEntries) - 1)->Unit(benchmark::kMillisecond);

// The scene once everything rests (the boat has arrived), with one piece pressed and held.
SceneObject* HoldAPiece(Engine& engine, int scene) {
  engine.Boot(scene);
  engine.RunUntil(5, kFrame);
  SceneObject* piece = nullptr;
  for (auto* p : SceneObject::FindAll<DraggablePiece>()) piece = &p->owner();
  if (!piece) return nullptr;
  engine.QueuePointer({PointerEvent::Phase::Press, Headless::WorldToScreen(engine, piece->transform.position())});
  engine.Step(kFrame);
  return piece;
}

// The busiest steady frame of the simulation: a piece following the finger, the others resting.
void BM_SceneFrameWhileDragging(benchmark::State& state) {
  BenchWorld w(7);
  Engine& engine = *w.engine;
  SceneObject* piece = HoldAPiece(engine, static_cast<int>(state.range(0)));
  if (!piece) {
    state.SkipWithError("no piece in the scene");
    return;
  }
  Vec2 at = Headless::WorldToScreen(engine, piece->transform.position());
  float dx = 0;
  for (auto _ : state) {
    dx = dx > 40 ? 0 : dx + 1;
    engine.QueuePointer({PointerEvent::Phase::Move, {at.x + dx, at.y}});
    engine.Step(kFrame);
  }
}
BENCHMARK(BM_SceneFrameWhileDragging)
    ->ArgName("scene")
    ->Arg(kShapeScene)
    ->Arg(kDragScene)
    ->Arg(kFeedingScene)
    ->Arg(kJigsawScene)
    ->Unit(benchmark::kMicrosecond);

// Drawing that frame: the held piece carried round in circles with its trail; the clock runs untimed.
void BM_DrawSceneWhileDragging(benchmark::State& state) {
  BenchWorld w(7);
  Engine& engine = *w.engine;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  SceneObject* piece = renderer ? HoldAPiece(engine, static_cast<int>(state.range(0))) : nullptr;
  if (!piece) {
    state.SkipWithError(renderer ? "no piece in the scene" : SDL_GetError());
  } else {
    Sdl::SceneRenderer scene(renderer);
    int frame = 0;
    for (auto _ : state) {
      state.PauseTiming();
      engine.Step(kFrame);
      float a = static_cast<float>(++frame) * 0.08f;
      piece->transform.SetPosition({3 * std::cos(a), -1.5f + 1.5f * std::sin(a), 0});
      state.ResumeTiming();
      scene.Draw(engine);
      SDL_RenderFlush(renderer);
    }
    state.counters["drawn"] = scene.drawnCount();
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
}
BENCHMARK(BM_DrawSceneWhileDragging)
    ->ArgName("scene")
    ->Arg(kShapeScene)
    ->Arg(kDragScene)
    ->Arg(kFeedingScene)
    ->Arg(kJigsawScene)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// A scene's first picture: every sprite drawn into its texture at first sight (the jigsaw's six pieces
// and six slots are each cut from the board drawn at their size), the emoji font opened included. What a
// child waits on at a scene start.
void BM_DrawSceneFirstFrame(benchmark::State& state) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) state.SkipWithError(SDL_GetError());
  std::optional<BenchWorld> w;
  std::optional<Sdl::SceneRenderer> scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene.reset();
    w.reset();
    w.emplace(7);
    w->engine->Boot(static_cast<int>(state.range(0)));
    w->engine->Step(kFrame);
    scene.emplace(renderer);
    state.ResumeTiming();
    scene->Draw(*w->engine);
    SDL_RenderFlush(renderer);
  }
  scene.reset();
  w.reset();
  if (renderer) SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
}
BENCHMARK(BM_DrawSceneFirstFrame)
    ->ArgName("scene")
    ->Arg(kDragScene)
    ->Arg(kFeedingScene)
    ->Arg(kJigsawScene)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
