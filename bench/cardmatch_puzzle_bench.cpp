// SPDX-License-Identifier: GPL-3.0-or-later
// The card-match and puzzle scenes: simulation speed of a whole game, the cost of one simulated frame while
// a card or piece is carried, the cost of drawing that frame with SDL's software renderer at 1280×720 (CPU
// time of Draw plus SDL flushing its queue), and the one-off cost of the puzzle's first frame, which draws
// its composed picture and cuts the pieces from it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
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
const char* const kEntries[] = {"PlayCardMatchAnimal", "PlayPuzzle"};



void BM_Playthrough(benchmark::State& state) { MeasurePlaythroughs(state, kEntries[state.range(0)]); }
BENCHMARK(BM_Playthrough)->ArgName("game")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Card match 1 once its first card lies face up, or the puzzle's first picture once its pieces can be
// taken; the first piece that can be taken is pressed and held.
SceneObject* HoldAPiece(Engine& engine, int game) {
  if (game == 0) engine.Boot(115);
  else engine.BootNamed("Puzzle");
  engine.RunUntil(game == 0 ? 2 : 3.5, kFrame);
  SceneObject* piece = nullptr;
  for (auto* p : SceneObject::FindAll<DraggablePiece>())
    if (auto* col = p->owner().Get<BoxCollider>(); !piece && col && col->enabled) piece = &p->owner();
  if (!piece) return nullptr;
  engine.QueuePointer({PointerEvent::Phase::Press, Headless::WorldToScreen(engine, piece->transform.position())});
  engine.Step(kFrame);
  return piece;
}

void BM_SceneFrameWhileDragging(benchmark::State& state) {
  BenchWorld w(7);
  Engine& engine = *w.engine;
  state.SetLabel(kEntries[state.range(0)]);
  SceneObject* piece = HoldAPiece(engine, static_cast<int>(state.range(0)));
  if (!piece) {
    state.SkipWithError("nothing to hold");
    return;
  }
  Vec2 at = Headless::WorldToScreen(engine, piece->transform.position());
  float dx = 0;
  for (auto _ : state) {
    dx = dx > 40 ? 0 : dx + 1;
    engine.QueuePointer({PointerEvent::Phase::Move, {at.x - dx, at.y}});
    engine.Step(kFrame);
  }
}
BENCHMARK(BM_SceneFrameWhileDragging)->ArgName("game")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

struct Target {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  ~Target() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

// Drawing that frame: the held card or piece carried round in circles with its trail; the clock runs untimed.
void BM_DrawSceneWhileDragging(benchmark::State& state) {
  BenchWorld w(7);
  Engine& engine = *w.engine;
  state.SetLabel(kEntries[state.range(0)]);
  Target target;
  SceneObject* piece = target.renderer ? HoldAPiece(engine, static_cast<int>(state.range(0))) : nullptr;
  if (!piece) {
    state.SkipWithError(target.renderer ? "nothing to hold" : SDL_GetError());
    return;
  }
  const Vec3 centre = piece->transform.position() + Vec3{-3, 0, 0};
  Sdl::SceneRenderer scene(target.renderer);
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine.Step(kFrame);
    float a = static_cast<float>(++frame) * 0.08f;
    piece->transform.SetPosition({centre.x + 2.5f * std::cos(a), centre.y + 1.5f * std::sin(a), 0});
    state.ResumeTiming();
    scene.Draw(engine);
    SDL_RenderFlush(target.renderer);
  }
  state.counters["drawn"] = scene.drawnCount();
  state.counters["textures"] = scene.pictures().textureCount();
}
BENCHMARK(BM_DrawSceneWhileDragging)
    ->ArgName("game")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// The puzzle's first frame from a cold picture cache: the farm composed once, its pieces, borders, halos
// and outlines cut from it.
void BM_DrawPuzzleFirstFrame(benchmark::State& state) {
  BenchWorld w(7);
  Engine& engine = *w.engine;
  Target target;
  if (!target.renderer) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  engine.BootNamed("Puzzle");
  engine.Step(kFrame);
  for (auto _ : state) {
    Sdl::SceneRenderer scene(target.renderer);
    scene.Draw(engine);
    scene.Draw(engine);  // a look asked for twice is made exactly
    SDL_RenderFlush(target.renderer);
  }
}
BENCHMARK(BM_DrawPuzzleFirstFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

}  // namespace
