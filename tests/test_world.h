// SPDX-License-Identifier: GPL-3.0-or-later
// A small world for scenario tests: a fresh engine, in-memory preferences and analytics, a recorded trace.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/analytics_init.h"
#include "platform/services/analytics.h"
#include "platform/core/context.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/services/locale.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/services/settings.h"
#include "platform/core/random.h"
#include "platform/core/render.h"
#include "platform/services/trace.h"
#include "stickers/egg_button.h"

namespace Kinnoli::Testing {

constexpr double kFrame = 1.0 / 60.0;

/// For a test's length: a build with ads, which links to its advertising policy.
struct WithAds {
  WithAds() { AppSettings::Current().hasAds = true; }
  ~WithAds() { AppSettings::Current().hasAds = false; }
  WithAds(const WithAds&) = delete;
  WithAds& operator=(const WithAds&) = delete;
};

class World {
 public:
  // The world's own run context holds every service's state: nothing is left over from an earlier test,
  // and nothing of this one outlives it.
  explicit World(AnalyticsOptions analytics = {}) : analytics_(std::move(analytics)) {
    Log::SetConsoleEnabled(false);
    Trace::SetRecording(true);
    Prefs::Use(&prefs);
    Analytics::Use(&analytics_);
    Random::Seed(1);
    engine.AddFrameEndHook([this] { analytics_.AdvanceTo(engine.time()); });
  }
  ~World() {
    // The engine's teardown may still save or send: to the context's own store and service, not to
    // ones a test made beside this world (and may have dropped first).
    Prefs::Use(nullptr);
    Analytics::Use(nullptr);
  }

  /// Registers a scene built by `build` and returns its index.
  void AddScene(int index, std::string name, std::function<void()> build) {
    engine.RegisterScene({index, std::move(name), std::move(build)});
  }
  void Run(double seconds) { engine.RunUntil(engine.time() + seconds, kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }

  std::vector<TraceEvent> Events(const std::string& kind) const {
    std::vector<TraceEvent> out;
    for (auto& e : Trace::Events())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  /// Game times of trace events of `kind` whose field `key` equals `value`.
  std::vector<double> Times(const std::string& kind, const std::string& key, const std::string& value) const {
    std::vector<double> out;
    for (auto& e : Trace::Events())
      if (e.kind == kind && e.Text(key) == value) out.push_back(e.t);
    return out;
  }
  bool Logged(const std::string& text, const std::string& level = "") const {
    for (auto& e : Trace::Events())
      if (e.kind == "log" && e.Text("text") == text && (level.empty() || e.Text("level") == level)) return true;
    return false;
  }
  int CountLogs(const std::string& text) const {
    int n = 0;
    for (auto& e : Trace::Events())
      if (e.kind == "log" && e.Text("text") == text) ++n;
    return n;
  }

  /// Screen position of a world point through the main camera (or the default view).
  Vec2 ToScreen(Vec3 world) const {
    if (Camera* c = MainCamera()) return c->WorldToScreenPoint(world).xy();
    float px = static_cast<float>(engine.screenHeight()) / 10.0f;
    return {engine.screenWidth() / 2.0f + world.x * px, engine.screenHeight() / 2.0f + world.y * px};
  }
  void Press(Vec3 world) { engine.QueuePointer({PointerEvent::Phase::Press, ToScreen(world)}); }
  void Move(Vec3 world) { engine.QueuePointer({PointerEvent::Phase::Move, ToScreen(world)}); }
  void Release(Vec3 world) { engine.QueuePointer({PointerEvent::Phase::Release, ToScreen(world)}); }
  /// Drags `piece` (anything with a `correctForm`) from where it is onto its target, `offset` off it.
  template <class Piece>
  void DragOntoTarget(const Piece& piece, Vec3 offset = {}, int frames = 6) {
    Drag(piece.transform().position(), piece.correctForm->transform.position() + offset, frames);
  }
  /// Press on `from`, glide over a few frames, release at `to` (world points).
  void Drag(Vec3 from, Vec3 to, int frames = 6) {
    Press(from);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
      Move(Vec3::Lerp(from, to, static_cast<float>(i) / frames));
      Frames(1);
    }
    Release(to);
    Frames(1);
  }

  // In this order: the context outlives the services, and they outlive the engine's teardown.
 private:
  RunContext context_;

 public:
  PreferenceStore prefs;

 private:
  AnalyticsService analytics_;

 public:
  Engine engine;
};

}  // namespace Kinnoli::Testing
