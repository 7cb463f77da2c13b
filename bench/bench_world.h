// One fresh run for a benchmark: in-memory preferences and analytics, the game's scenes, a seeded draw.
#pragma once
#include <optional>

#include "app/analytics_init.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "scenes/catalogue.h"
#include "stickers/egg_button.h"

namespace Kinnoli {

constexpr double kFrame = 1.0 / 60.0;

/// A fresh run: in-memory preferences and analytics, the game's scenes, a seeded draw.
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
    Scenes::RegisterAll(*engine);
  }
  ~BenchWorld() {
    engine.reset();
    Prefs::Use(nullptr);
    Analytics::Use(nullptr);
  }
};

}  // namespace Kinnoli
