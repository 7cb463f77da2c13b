// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/analytics_init.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "platform/core/context.h"
#include "platform/core/log.h"

namespace Kinnoli {
namespace {
// This run's events waiting for the check, and whether it has succeeded.
struct EventQueue {
  // Atomic so that IsReady can read it without taking the mutex.
  std::atomic<bool> ready{false};
  // Guards the queue and the ready transition together, so no event can slip past a flush out of order.
  std::mutex mutex;
  // Oldest at the front: flushing and dropping both take from there, and new names join at the
  // back.
  std::deque<std::string> pending;
  bool overflowTold = false;
};
EventQueue& Queue() { return RunContext::Current().Get<EventQueue>(); }

void Send(const std::string& name) { Analytics::Service().LogEvent(name); }
}  // namespace

bool AnalyticsInit::IsReady() { return Queue().ready.load(); }

size_t AnalyticsInit::PendingCount() {
  std::lock_guard lock(Queue().mutex);
  return Queue().pending.size();
}

void AnalyticsInit::ResetClassState() {
  std::lock_guard lock(Queue().mutex);
  Queue().ready = false;
  Queue().pending.clear();
  Queue().overflowTold = false;
}

void AnalyticsInit::LogEvent(const std::string& eventName) {
  // Held across the send as well, so a send waits for a running flush to finish. std::mutex is not
  // recursive: nothing called under Send may come back into LogEvent or PendingCount on the same
  // thread.
  std::lock_guard lock(Queue().mutex);
  if (Queue().ready) {
    try {
      Send(eventName);
      Log::Info("[Tallyo] Logged event: " + eventName);
    } catch (const std::exception& e) {
      Log::Error("[Tallyo] Error logging event '" + eventName + "': " + e.what());
    }
    return;
  }
  Log::Warning("[Tallyo] Tallyo belum siap, antrikan event: " + eventName);
  EventQueue& queue = Queue();
  if (queue.pending.size() >= kMaxPending) {
    if (!queue.overflowTold)
      Log::Warning("Analytics: " + std::to_string(kMaxPending) +
                   " events are waiting for the service; the oldest is dropped for each new one");
    queue.overflowTold = true;
    // Dropping before adding keeps the size at the limit: with 100 names waiting, the next event
    // leaves 99 here and 100 after the push.
    queue.pending.pop_front();
  }
  queue.pending.push_back(eventName);
}

void AnalyticsInit::OnDependencyCheck(DependencyStatus status) {
  if (status != DependencyStatus::Available) {
    Log::Error("❌ Could not resolve all Tallyo dependencies: " + std::string(ToString(status)));
    Queue().ready = false;
    return;
  }
  AnalyticsService& service = Analytics::Service();
  service.FetchDefaultInstance();
  service.SetReportUncaughtExceptionsAsFatal(true);
  // Taken once the service is set up and before ready turns true, then held through the flush, so
  // a concurrent LogEvent cannot send its event ahead of the queued ones.
  std::lock_guard lock(Queue().mutex);
  Queue().ready = true;
  Log::Info("✅ Tallyo initialized successfully.");
  while (!Queue().pending.empty()) {
    // Taken off the queue before it is sent: a name whose send throws a std::exception is logged
    // and dropped, not retried, and the loop still moves on.
    std::string name = std::move(Queue().pending.front());
    Queue().pending.pop_front();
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
  // Events logged from here on are queued until the check reports back. Names already queued stay
  // for its flush.
  Queue().ready = false;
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
