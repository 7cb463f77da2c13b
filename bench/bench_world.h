// SPDX-License-Identifier: GPL-3.0-or-later
// One fresh run for a benchmark: in-memory preferences and analytics, the game's scenes, a seeded draw.
#pragma once
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "run/autoplay.h"
#include "platform/core/context.h"
#include "platform/services/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/core/random.h"
#include "scenes/catalogue.h"

namespace Kinnoli {

constexpr double kFrame = 1.0 / 60.0;

/// A fresh run: in-memory preferences and analytics, the game's scenes, a seeded draw. Its own run context
/// holds the services' state, so nothing of the run before is left in it.
struct BenchWorld {
  RunContext context;
  PreferenceStore prefs;
  AnalyticsService analytics;
  std::optional<Engine> engine;
  explicit BenchWorld(std::uint64_t seed) {
    Log::SetConsoleEnabled(false);
    Prefs::Use(&prefs);
    Analytics::Use(&analytics);
    Random::Seed(seed);
    engine.emplace();
    Scenes::RegisterAll(*engine);
  }
  ~BenchWorld() {
    engine.reset();
    Prefs::Use(nullptr);
    Analytics::Use(nullptr);
  }
};

/// One game by autoplay from launch to its first sticker (300 game s at most). Returns game seconds simulated.
inline double PlayToFirstSticker(std::uint64_t seed, const std::string& entry) {
  BenchWorld w(seed);
  Engine& engine = *w.engine;
  Headless::Autoplayer player(engine, entry);
  engine.AddFrameStartHook([&] { player.Step(); });
  engine.AddFrameEndHook([&] { w.analytics.AdvanceTo(engine.time()); });
  engine.Boot(0);
  while (engine.time() < 300 && Prefs::GetString("UnlockedStickers").empty()) engine.Step(kFrame);
  return engine.time();
}

/// Whole games of `entry`, one seed after another, reported as game seconds per wall second and per game.
inline void MeasurePlaythroughs(benchmark::State& state, const char* entry) {
  state.SetLabel(entry);
  double gameSeconds = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) gameSeconds += PlayToFirstSticker(seed++, entry);
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s_per_game"] = gameSeconds / static_cast<double>(state.iterations());
}

}  // namespace Kinnoli
