// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/analytics_init.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "platform/core/log.h"

namespace Kinnoli {
namespace {
std::atomic<bool> g_ready{false};
// Guards the queue and the ready transition together, so no event can slip past a flush out of order.
std::mutex g_mutex;
std::deque<std::string> g_pending;
bool g_overflowTold = false;

void Send(const std::string& name) { Analytics::Service().LogEvent(name); }
}  // namespace

bool AnalyticsInit::IsReady() { return g_ready.load(); }

size_t AnalyticsInit::PendingCount() {
  std::lock_guard lock(g_mutex);
  return g_pending.size();
}

void AnalyticsInit::ResetClassState() {
  std::lock_guard lock(g_mutex);
  g_ready = false;
  g_pending.clear();
  g_overflowTold = false;
}

void AnalyticsInit::LogEvent(const std::string& eventName) {
  std::lock_guard lock(g_mutex);
  if (g_ready) {
    try {
      Send(eventName);
      Log::Info("[Tallyo] Logged event: " + eventName);
    } catch (const std::exception& e) {
      Log::Error("[Tallyo] Error logging event '" + eventName + "': " + e.what());
    }
    return;
  }
  Log::Warning("[Tallyo] Tallyo belum siap, antrikan event: " + eventName);
  if (g_pending.size() >= kMaxPending) {
    if (!g_overflowTold)
      Log::Warning("Analytics: " + std::to_string(kMaxPending) +
                   " events are waiting for the service; the oldest is dropped for each new one");
    g_overflowTold = true;
    g_pending.pop_front();
  }
  g_pending.push_back(eventName);
}

void AnalyticsInit::OnDependencyCheck(DependencyStatus status) {
  if (status != DependencyStatus::Available) {
    Log::Error("❌ Could not resolve all Tallyo dependencies: " + std::string(ToString(status)));
    g_ready = false;
    return;
  }
  AnalyticsService& service = Analytics::Service();
  service.FetchDefaultInstance();
  service.SetReportUncaughtExceptionsAsFatal(true);
  std::lock_guard lock(g_mutex);
  g_ready = true;
  Log::Info("✅ Tallyo initialized successfully.");
  while (!g_pending.empty()) {
    std::string name = std::move(g_pending.front());
    g_pending.pop_front();
    try {
      Send(name);
      Log::Info("[Tallyo] Flushed queued event: " + name);
    } catch (const std::exception& e) {
      Log::Error("[Tallyo] Failed to flush event '" + name + "': " + e.what());
    }
  }
}

void AnalyticsInit::OnCreate() { KeepAcrossScenes(&owner()); }

void AnalyticsInit::OnBegin() {
  g_ready = false;
  Analytics::Service().CheckAndFixDependenciesAsync(&AnalyticsInit::OnDependencyCheck);
}

void EngineAnalyticsDisabler::OnRuntimeMethodBeforeSceneLoad() {
  PlatformStatistics& s = EnginePlatformStatistics();
  s.usageStatistics = false;
  s.deviceStatistics = false;
  s.initializeOnStartup = false;
  s.limitUserTracking = true;
  s.performanceReporting = false;
}

}  // namespace Kinnoli
