// SPDX-License-Identifier: GPL-3.0-or-later
// Analytics start-up: one dependency check per launch, a readiness flag, and a queue for early events.
#pragma once
#include <string>

#include "platform/services/analytics.h"
#include "platform/core/object.h"

namespace Kinnoli {

class AnalyticsInit : public Component {
 public:
  /// True once the service has passed its start-up check. Written by the check's worker, read by the main loop.
  static bool IsReady();
  /// At most this many events wait for readiness; past it the oldest goes (a failed check never ends).
  static constexpr size_t kMaxPending = 100;
  /// Sends now when ready; otherwise queues the name (first in, first out) until readiness. A full queue
  /// drops its oldest name, told once a run.
  static void LogEvent(const std::string& eventName);
  /// The check's completion step; runs on the service's worker thread.
  static void OnDependencyCheck(DependencyStatus status);
  /// Forgets readiness and queued events (a new run in the same process: tests).
  static void ResetClassState();
  static size_t PendingCount();

  void OnCreate() override;
  void OnBegin() override;
};

/// Switches off the platform's own usage statistics and performance reporting before the first scene.
class EngineAnalyticsDisabler {
 public:
  static void OnRuntimeMethodBeforeSceneLoad();
};

}  // namespace Kinnoli
