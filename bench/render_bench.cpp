// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of drawing one frame with SDL's software renderer at 1280×720: 200 sprites (emoji and shapes)
// over a sky backdrop, still and all on the move, and a real duck-boat level, still and with a piece
// carried about. Time is CPU time of Draw plus SDL flushing its queue into the frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "backends/sdl/renderer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/render.h"
#include "scenes/catalogue.h"

using namespace Kinnoli;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// A software renderer drawing into a plain surface: no window or video driver needed.
struct Target {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  ~Target() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

// 200 sprites: animals and tiles of 1 to 1.5 units scattered over the view, a fifth of them turned.
std::vector<SceneObject*> BuildSprites(Engine& engine) {
  SceneObject& cam = engine.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.Add<Camera>();
  SceneObject& sky = engine.CreateObject("Sky");
  auto* back = sky.Add<Sprite>();
  back->SetSprite(MakeSprite("shape:sky", {20, 10}));
  back->color = {0.62f, 0.85f, 1, 1};
  back->sortingOrder = -10;
  const std::array<const char*, 10> pictures = {"🦆",         "🐸",          "🐷", "🐮", "🐤",
                                                "shape:button", "shape:card", "🐱", "🐶", "shape:star"};
  std::vector<SceneObject*> out;
  for (int i = 0; i < 200; ++i) {
    SceneObject& o = engine.CreateObject("Sprite " + std::to_string(i));
    o.transform.localPosition = {-8 + 16 * std::fmod(static_cast<float>(i) * 0.618f, 1.0f),
                                 -4.2f + 8.4f * std::fmod(static_cast<float>(i) * 0.381f, 1.0f), 0};
    if (i % 5 == 0) o.transform.localRotation = static_cast<float>(i % 40) * 9;
    auto* r = o.Add<Sprite>();
    float side = 1.0f + 0.5f * static_cast<float>(i % 3) / 2;
    r->SetSprite(MakeSprite(pictures[static_cast<size_t>(i) % pictures.size()], {side, side}));
    r->color = i % 7 == 0 ? Color{1, 0.8f, 0.6f, 1} : Color::White();
    r->sortingOrder = i % 4;
    out.push_back(&o);
  }
  return out;
}

void Frame(Sdl::SceneRenderer& scene, Engine& engine, SDL_Renderer* renderer) {
  scene.Draw(engine);
  SDL_RenderFlush(renderer);
}

void BM_Draw200Sprites(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Target target;
  if (!target.renderer) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  Engine engine;
  engine.SetScreenSize(kWidth, kHeight);
  std::vector<SceneObject*> sprites = BuildSprites(engine);
  Sdl::SceneRenderer scene(target.renderer);
  Frame(scene, engine, target.renderer);  // pictures are made on the first frames
  Frame(scene, engine, target.renderer);
  const bool moving = state.range(0) != 0;
  int frame = 0;
  for (auto _ : state) {
    if (moving) {
      ++frame;
      for (size_t i = 0; i < sprites.size(); ++i)
        sprites[i]->transform.localPosition.x +=
            0.02f * std::sin(static_cast<float>(frame + static_cast<int>(i)) * 0.1f);
    }
    Frame(scene, engine, target.renderer);
  }
  state.counters["drawn"] = scene.drawnCount();
  state.counters["textures"] = scene.pictures().textureCount();
  state.counters["kept"] = scene.layeredCount();
}
BENCHMARK(BM_Draw200Sprites)->ArgName("moving")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The busiest ordinary picture of the game: a duck-boat level with its boat in place.
void BM_DrawDuckBoatScene(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Target target;
  if (!target.renderer) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  Engine engine;
  engine.SetScreenSize(kWidth, kHeight);
  Scenes::RegisterAll(engine);
  engine.Boot(4);
  engine.RunUntil(5);
  Sdl::SceneRenderer scene(target.renderer);
  Frame(scene, engine, target.renderer);
  Frame(scene, engine, target.renderer);
  for (auto _ : state) Frame(scene, engine, target.renderer);
  state.counters["drawn"] = scene.drawnCount();
}
BENCHMARK(BM_DrawDuckBoatScene)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same level while a piece is carried round in circles with its trail behind it; the clock runs.
void BM_DrawDuckBoatDragging(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Target target;
  if (!target.renderer) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  Engine engine;
  engine.SetScreenSize(kWidth, kHeight);
  Scenes::RegisterAll(engine);
  engine.Boot(4);
  engine.RunUntil(5);
  SceneObject* piece = SceneObject::FindByName("Dog");
  if (!piece) {
    state.SkipWithError("no Dog in the level");
    return;
  }
  Sdl::SceneRenderer scene(target.renderer);
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine.Step(1.0 / 60);
    float a = static_cast<float>(++frame) * 0.08f;
    piece->transform.SetPosition({3 * std::cos(a), -1.5f + 1.5f * std::sin(a), 0});
    state.ResumeTiming();
    Frame(scene, engine, target.renderer);
  }
  state.counters["drawn"] = scene.drawnCount();
  state.counters["kept"] = scene.layeredCount();
}
BENCHMARK(BM_DrawDuckBoatDragging)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The coloured-toys (111), numbers (107), cooking (124, with the pot's steam) and pick-up (127) scenes
// once their first pieces are in view; the pick-up scene draws the most pictures.
void BM_DrawScene(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  Target target;
  if (!target.renderer) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  Log::SetConsoleEnabled(false);
  Engine engine;
  engine.SetScreenSize(kWidth, kHeight);
  Scenes::RegisterAll(engine);
  engine.Boot(index);
  engine.RunUntil(3);
  if (index == 124) {
    // Boiling: the steam of the pot is the most the cooking scene ever draws.
    if (SceneObject* steam = SceneObject::FindByName("SteamSmoke")) steam->Get<ParticleEffect>()->Play();
    engine.RunUntil(4);
  }
  Sdl::SceneRenderer scene(target.renderer);
  for (auto _ : state) {
    state.PauseTiming();
    engine.Step(1.0 / 60);
    state.ResumeTiming();
    scene.Draw(engine);
    SDL_RenderFlush(target.renderer);
  }
  state.counters["drawn"] = scene.drawnCount();
}
BENCHMARK(BM_DrawScene)->ArgName("scene")->Arg(107)->Arg(111)->Arg(124)->Arg(127)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
