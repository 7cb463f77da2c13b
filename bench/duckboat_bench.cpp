// Simulation speed of a whole duck-boat game and the cost of one frame of a duck-boat scene.
#include <benchmark/benchmark.h>

#include "app/analytics_init.h"
#include "backends/headless/autoplay.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "scenes/catalogue.h"
#include "minigames/pieces/boat_system.h"
#include "stickers/egg_button.h"

using namespace Kinnoli;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// One game from launch: splash, menu, four boat scenes, the egg, the sticker. Reports game seconds simulated.
double PlayOneDuckBoatGame(std::uint64_t seed) {
  PreferenceStore prefs;
  PlayerPrefs::Use(&prefs);
  AnalyticsService analytics;
  Analytics::Use(&analytics);
  AnalyticsInit::ResetClassState();
  EggButton::spriteCache().clear();
  Random::Seed(seed);
  double played = 0;
  {
    Engine engine;
    Scenes::RegisterAll(engine);
    Headless::Autoplayer player(engine, "PlayDuckBoat");
    engine.AddFrameStartHook([&] { player.Step(); });
    engine.AddFrameEndHook([&] { analytics.AdvanceTo(engine.time()); });
    engine.Boot(0);
    while (engine.time() < 300 && PlayerPrefs::GetString("UnlockedStickers").empty()) engine.Step(kFrame);
    played = engine.time();
  }
  PlayerPrefs::Use(nullptr);
  Analytics::Use(nullptr);
  return played;
}

void BM_DuckBoatPlaythrough(benchmark::State& state) {
  Debug::SetConsoleEnabled(false);
  double gameSeconds = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) gameSeconds += PlayOneDuckBoatGame(seed++);
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s_per_game"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DuckBoatPlaythrough)->Unit(benchmark::kMillisecond);

void BM_DuckBoatSceneFrame(benchmark::State& state) {
  Debug::SetConsoleEnabled(false);
  PreferenceStore prefs;
  PlayerPrefs::Use(&prefs);
  AnalyticsService analytics;
  Analytics::Use(&analytics);
  Random::Seed(7);
  {
    Engine engine;
    Scenes::RegisterAll(engine);
    engine.Boot(4);
    engine.RunUntil(5, kFrame);  // the boat has arrived and every piece rests
    for (auto _ : state) engine.Step(kFrame);
  }
  PlayerPrefs::Use(nullptr);
  Analytics::Use(nullptr);
}
BENCHMARK(BM_DuckBoatSceneFrame)->Unit(benchmark::kMicrosecond);

// The busiest steady frame: a piece held and following the finger, every other piece resting.
void BM_DuckBoatSceneFrameWhileDragging(benchmark::State& state) {
  Debug::SetConsoleEnabled(false);
  PreferenceStore prefs;
  PlayerPrefs::Use(&prefs);
  AnalyticsService analytics;
  Analytics::Use(&analytics);
  Random::Seed(7);
  {
    Engine engine;
    Scenes::RegisterAll(engine);
    engine.Boot(4);
    engine.RunUntil(5, kFrame);
    GameObject* piece = nullptr;
    for (auto* p : GameObject::FindObjectsOfType<BoatSystem>()) piece = &p->gameObject();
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
  PlayerPrefs::Use(nullptr);
  Analytics::Use(nullptr);
}
BENCHMARK(BM_DuckBoatSceneFrameWhileDragging)->Unit(benchmark::kMicrosecond);

}  // namespace
