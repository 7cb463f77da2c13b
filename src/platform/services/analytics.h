// SPDX-License-Identifier: GPL-3.0-or-later
// On-device analytics: named events appended as JSON lines to a local file, plus the asynchronous
// dependency check the game runs before using the service. Nothing leaves the device.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Kinnoli {

class DiskWriter;

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther
};

/// The enumerator's name, e.g. "Available", "UnavailablePermission".
std::string_view ToString(DependencyStatus status);

struct AnalyticsOptions {
  std::filesystem::path eventFile;               ///< empty = keep events in memory only (tests); the check then succeeds
  std::optional<DependencyStatus> forcedStatus;  ///< tests: make the check yield this status
  double checkSeconds = 0.25;                    ///< how long the check takes, in simulated seconds (see AdvanceTo)
  bool failSends = false;      ///< tests: every LogEvent throws AnalyticsError
  /// Appends go through this writer's thread (not owned; must outlive the service). nullptr = at once.
  DiskWriter* writer = nullptr;
  /// The event file is kept at most this big: a batch that would pass it first moves the file to
  /// "<eventFile>.1" (replacing the older one) and starts a new one.
  std::size_t maxFileBytes = std::size_t{1} << 20;
  /// tests: stands in for ::write(2) on the event file (a disk that fills up halfway).
  std::function<long(int fd, const char* data, std::size_t size)> writeBytes;
};

struct AnalyticsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using AnalyticsParam = std::variant<std::int64_t, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsParam>>;

/// Events kept on the device. Thread-safe: LogEvent may be called from the main loop and from the
/// check's continuation on the worker thread at the same time.
///
/// Sending does not depend on the check: an event sent before the check completed (or after it
/// reported a failure) is accepted, traced and written as long as the event file can be written.
/// Nor does the check depend on the event file: one that cannot be made or opened is told as a
/// warning and the check still yields Available (events are then traced and sent, not stored).
///
/// The event file only ever holds whole lines: a write that fails or falls short is cut back to the
/// last whole line, and a file found ending in a cut-off line (a crash, a full disk) has that line set
/// aside to "<eventFile>.partial-<UTC yyyymmdd-hhmmss>" with a warning when the service starts.
/// A check whose continuation has not started when the service is destroyed is dropped: its
/// continuation is never called, so it cannot reach game objects that are already gone.
class AnalyticsService {
 public:
  explicit AnalyticsService(AnalyticsOptions options = {});
  /// Releases and joins every worker; closes the event file.
  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  /// Starts the check on its own worker thread; `continuation` runs on that worker thread with the status,
  /// exactly once. The worker finishes only once AdvanceTo has reached start+checkSeconds, on game time in
  /// every kind of run, so a seeded run repeats.
  /// A call while another check is pending starts another check.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
  /// Headless main loop calls this once per frame with the game time (seconds); if a pending check is due it
  /// releases the worker and blocks until the continuation has returned, so runs are repeatable.
  /// The start time of a check is the last time passed here before the check was started (0 initially).
  /// Not to be called from a continuation.
  void AdvanceTo(double seconds);
  /// True while any started check has not yet returned from its continuation.
  bool CheckPending() const;
  /// The "default application instance" step: returns true once a check has succeeded.
  bool FetchDefaultInstance();
  /// Crash-reporting option; only stored (default off).
  void SetReportUncaughtExceptionsAsFatal(bool on);
  bool ReportUncaughtExceptionsAsFatal() const;
  /// Sends one named event. Throws AnalyticsError when the service cannot take it (failSends, empty name).
  /// A sent event is traced with Trace::Event and appended to eventFile as
  /// {"time":"<UTC ISO-8601>","name":...,"params":{...}}, at once or on the writer's thread. A file that
  /// cannot be written is reported as a warning (once until a write succeeds); the event stays sent.
  void LogEvent(const std::string& name, const AnalyticsParams& params = {});
  /// The standard level-end event, named "level_end", no parameters.
  void LogLevelEnd();
  /// Names of the latest events sent by this service (at most kSentKept), oldest first (tests).
  std::vector<std::string> SentEvents() const;
  static constexpr std::size_t kSentKept = 1024;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// The platform's own usage statistics and performance reporting, switched off by the app at launch.
struct PlatformStatistics {
  bool usageStatistics = true;
  bool deviceStatistics = true;
  bool initializeOnStartup = true;
  bool limitUserTracking = false;
  bool performanceReporting = true;
};

/// The process-wide settings object (main thread only).
PlatformStatistics& EnginePlatformStatistics();

/// Static access to the service the running app uses.
class Analytics {
 public:
  /// Makes `service` the one Service() returns; it must outlive its use. nullptr = a built-in in-memory service.
  static void Use(AnalyticsService* service);
  static AnalyticsService& Service();
};

}  // namespace Kinnoli
