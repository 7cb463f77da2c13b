// SPDX-License-Identifier: GPL-3.0-or-later
// Simulation speed of a whole duck-boat game and the cost of one frame of a duck-boat scene.
#include <benchmark/benchmark.h>

#include "run/autoplay.h"
#include "bench_world.h"
#include "minigames/pieces/boat_system.h"

using namespace Kinnoli;

namespace {

// One game from launch: splash, menu, four boat scenes, the egg, the sticker. Reports game seconds simulated.
double PlayOneDuckBoatGame(std::uint64_t seed) {
  BenchWorld w(seed);
  Engine& engine = *w.engine;
  Headless::Autoplayer player(engine, "PlayDuckBoat");
  engine.AddFrameStartHook([&] { player.Step(); });
  engine.AddFrameEndHook([&] { w.analytics.AdvanceTo(engine.time()); });
  engine.Boot(0);
  while (engine.time() < 300 && Prefs::GetString("UnlockedStickers").empty()) engine.Step(kFrame);
  return engine.time();
}

void BM_DuckBoatPlaythrough(benchmark::State& state) {
  double gameSeconds = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) gameSeconds += PlayOneDuckBoatGame(seed++);
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s_per_game"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DuckBoatPlaythrough)->Unit(benchmark::kMillisecond);

// A duck-boat scene once the boat has arrived and every piece rests.
Engine& RestingBoatScene(BenchWorld& w) {
  w.engine->Boot(4);
  w.engine->RunUntil(5, kFrame);
  return *w.engine;
}

void BM_DuckBoatSceneFrame(benchmark::State& state) {
  BenchWorld w(7);
  Engine& engine = RestingBoatScene(w);
  for (auto _ : state) engine.Step(kFrame);
}
BENCHMARK(BM_DuckBoatSceneFrame)->Unit(benchmark::kMicrosecond);

// The busiest steady frame: a piece held and following the finger, every other piece resting.
void BM_DuckBoatSceneFrameWhileDragging(benchmark::State& state) {
  BenchWorld w(7);
  Engine& engine = RestingBoatScene(w);
  SceneObject* piece = nullptr;
  for (auto* p : SceneObject::FindAll<BoatSystem>()) piece = &p->owner();
  Vec2 at = Headless::WorldToScreen(engine, piece->transform.position());
  engine.QueuePointer({PointerEvent::Phase::Press, at});
  engine.Step(kFrame);
  float dx = 0;
  for (auto _ : state) {
    dx = dx > 40 ? 0 : dx + 1;
    engine.QueuePointer({PointerEvent::Phase::Move, {at.x + dx, at.y}});
    engine.Step(kFrame);
  }
}
BENCHMARK(BM_DuckBoatSceneFrameWhileDragging)->Unit(benchmark::kMicrosecond);

}  // namespace
