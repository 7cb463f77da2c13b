/*
 * Runs dependency checks on worker threads and records events as JSON lines in a file, in a short
 * list of names and in the trace. A check waits in its thread until it is released, at once on the
 * real clock or by AdvanceTo on a simulated one, then probes the event file and hands the status
 * to its continuation on that same thread. Events don't wait for a check: the file is opened by
 * the first one that needs it. The static facade at the end picks the service that callers reach.
 */
#include "platform/analytics.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>

#include "platform/json.h"
#include "platform/log.h"
#include "platform/trace.h"

namespace Kinnoli {
namespace fs = std::filesystem;

static_assert(std::is_same_v<AnalyticsParams, TraceParams>, "events are traced with their own parameters");

namespace {

// Frame times accumulate rounding error; a check due at 0.25 s must still complete on the 0.25 s frame.
constexpr double kDueSlack = 1e-9;

std::string UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  // Rounds down, not toward zero, so the remainder in `ms` stays within 0 to 999 and fits its
  // three digits.
  const auto whole = floor<seconds>(now);
  const auto ms = duration_cast<milliseconds>(now - whole).count();
  const std::time_t tt = system_clock::to_time_t(whole);
  std::tm tm{};
#ifdef _WIN32
  gmtime_s(&tm, &tt);
#else
  gmtime_r(&tt, &tm);
#endif
  char buf[96];  // sized for any int the compiler imagines; real stamps are 24 characters
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

// Integers are written bare and strings quoted, so a count of 3 and a mode of easy give
// {"count":3,"mode":"easy"}. No parameters give {}.
std::string ParamsJson(const AnalyticsParams& params) {
  std::string out = "{";
  for (const auto& [key, value] : params) {
    if (out.size() > 1) out += ",";
    out += Json::Quote(key) + ":";
    if (const auto* n = std::get_if<std::int64_t>(&value))
      out += std::to_string(*n);
    else
      out += Json::Quote(std::get<std::string>(value));
  }
  return out + "}";
}

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

}  // namespace

std::string_view ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators. With no default in the switch, compilers can
  // still warn when a new enumerator is left out.
  return "UnavailableOther";
}

// checkMutex guards the checks, the clock and the two flags; eventMutex guards the file and the
// sent names. Worker threads hold a raw pointer to this object, so it has to outlive them.
struct AnalyticsService::Impl {
  struct Check {
    double due = 0;
    bool released = false;  // the worker may finish (always true on the real clock)
    bool done = false;      // the continuation has returned (or was dropped)
    std::function<void(DependencyStatus)> continuation;
    std::thread thread;
  };

  explicit Impl(AnalyticsOptions o) : options(std::move(o)) {}

  const AnalyticsOptions options;

  mutable std::mutex checkMutex;
  std::condition_variable checkChanged;
  std::list<Check> checks;  // a list, so each worker's entry stays put while others come and go
  double now = 0;
  bool succeeded = false;
  bool shuttingDown = false;

  mutable std::mutex eventMutex;  // one lock around write + trace keeps file and trace in the same order
  std::FILE* file = nullptr;
  std::deque<std::string> sent;  // the latest kSentKept names: a run lasts all afternoon

  std::atomic<bool> reportFatal{false};

  // The caller holds checkMutex. Checks still waiting for the simulated clock don't count,
  // otherwise a wait for idle could block on a clock that the waiting thread itself has to
  // advance.
  bool BusyLocked() const {
    return std::any_of(checks.begin(), checks.end(), [](const Check& c) { return c.released && !c.done; });
  }

  // A forced status wins before the disk is touched, and without an event file there is nothing to
  // test. Otherwise the file is really opened for appending, which creates it if needed and leaves
  // its contents alone.
  DependencyStatus Probe() const {
    if (options.forcedStatus) return *options.forcedStatus;
    if (options.eventFile.empty()) return DependencyStatus::Available;
    std::error_code ec;
    const fs::path folder = options.eventFile.parent_path();
    if (!folder.empty()) {
      fs::create_directories(folder, ec);
      if (ec) {
        Log::Warning("Analytics: cannot create event folder " + folder.string() + ": " + ec.message());
        return ec == std::errc::permission_denied ? DependencyStatus::UnavailablePermission
                                                  : DependencyStatus::UnavailableMissing;
      }
    }
    if (fs::is_directory(options.eventFile, ec)) {
      Log::Warning("Analytics: event file is a folder: " + options.eventFile.string());
      return DependencyStatus::UnavailableInvalid;
    }
    std::FILE* f = std::fopen(options.eventFile.string().c_str(), "a");
    if (!f) {
      // Saved first, because building the message and logging it may change errno.
      const int err = errno;
      Log::Warning("Analytics: cannot open event file " + options.eventFile.string() + ": " + ErrnoText(err));
      return (err == EACCES || err == EPERM || err == EROFS) ? DependencyStatus::UnavailablePermission
                                                             : DependencyStatus::UnavailableOther;
    }
    std::fclose(f);
    return DependencyStatus::Available;
  }

  void RunCheck(Check& check) {
    std::function<void(DependencyStatus)> continuation;
    {
      std::unique_lock lock(checkMutex);
      checkChanged.wait(lock, [&] { return check.released; });
      // Moved out so that it runs without checkMutex and may itself start another check or call
      // FetchDefaultInstance. During shutdown it stays behind and is dropped uncalled.
      if (!shuttingDown) continuation = std::move(check.continuation);
    }
    if (continuation) {
      // Probing only after release keeps its log lines inside the frame that completes the check.
      const DependencyStatus status = Probe();
      if (status == DependencyStatus::Available) {
        // Set before the continuation runs, so FetchDefaultInstance already returns true inside
        // it.
        std::lock_guard lock(checkMutex);
        succeeded = true;
      }
      // An exception leaving a thread's function would end the process, so whatever the
      // continuation throws is logged here and the check still completes.
      try {
        continuation(status);
      } catch (const std::exception& e) {
        Log::Error(std::string("Analytics: dependency check continuation threw: ") + e.what());
      } catch (...) {
        Log::Error("Analytics: dependency check continuation threw");
      }
    }
    std::lock_guard lock(checkMutex);
    // Once the lock is released after this, the next request may erase the entry, so `check` must
    // not be used any further.
    check.done = true;
    checkChanged.notify_all();
  }

  // The caller holds eventMutex. The handle is kept for later events; after a failed write it is
  // null again and the next event reopens the file.
  std::FILE* OpenLocked() {
    if (file) return file;
    std::error_code ec;
    const fs::path folder = options.eventFile.parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);  // a failure shows up as fopen failing
    file = std::fopen(options.eventFile.string().c_str(), "a");
    if (!file) {
      const int err = errno;
      throw AnalyticsError("analytics: cannot open " + options.eventFile.string() + ": " + ErrnoText(err));
    }
    return file;
  }
};

AnalyticsService::AnalyticsService(AnalyticsOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

AnalyticsService::~AnalyticsService() {
  {
    // Releasing every check wakes the workers that wait for a simulated time which will no longer
    // come; without it the joins below would hang.
    std::lock_guard lock(impl_->checkMutex);
    impl_->shuttingDown = true;
    for (auto& c : impl_->checks) c.released = true;
    impl_->checkChanged.notify_all();
  }
  // Loop: a continuation still running may have started one more check before seeing the shutdown.
  for (;;) {
    std::vector<std::thread> threads;
    {
      // Threads are moved out under the lock but joined without it, since a worker needs
      // checkMutex to finish. Moved-from threads are no longer joinable, so a later pass finds
      // none and the loop ends.
      std::lock_guard lock(impl_->checkMutex);
      for (auto& c : impl_->checks)
        if (c.thread.joinable()) threads.push_back(std::move(c.thread));
    }
    if (threads.empty()) break;
    for (auto& t : threads) t.join();
  }
  std::lock_guard lock(impl_->eventMutex);
  if (impl_->file) std::fclose(impl_->file);
  impl_->file = nullptr;
}

void AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
  std::vector<std::thread> finished;
  {
    std::lock_guard lock(impl_->checkMutex);
    if (impl_->shuttingDown) {
      Log::Warning("Analytics: dependency check requested during shutdown; ignored");
      return;
    }
    auto& checks = impl_->checks;
    for (auto it = checks.begin(); it != checks.end();) {
      // A continuation that requests another check never joins its own thread here, because its
      // entry is not done until it returns.
      if (it->done && it->thread.joinable()) {
        finished.push_back(std::move(it->thread));
        it = checks.erase(it);
      } else {
        ++it;
      }
    }
    Impl::Check& check = checks.emplace_back();
    check.due = impl_->now + impl_->options.checkSeconds;
    // On the real clock the worker may go at once and `due` plays no part. On a simulated one, a
    // request at 1.0 s with checkSeconds of 0.25 waits until AdvanceTo reaches 1.25.
    check.released = !impl_->options.simulatedClock;
    check.continuation = std::move(continuation);
    // The worker blocks on checkMutex until this function lets go of it, so `thread` is assigned
    // before the check can be marked done. If no thread can be started, the entry is removed and
    // the continuation is not called.
    try {
      check.thread = std::thread([impl = impl_.get(), &check] { impl->RunCheck(check); });
    } catch (const std::system_error& e) {
      Log::Error(std::string("Analytics: cannot start dependency check: ") + e.what());
      checks.pop_back();
    }
  }
  // These have already returned from their continuations, so joining them is quick.
  for (auto& t : finished) t.join();
}

void AnalyticsService::AdvanceTo(double seconds) {
  std::unique_lock lock(impl_->checkMutex);
  impl_->now = seconds;
  bool released = false;
  for (auto& c : impl_->checks) {
    // Ten steps of 0.1 add up to 0.9999999999999999; the slack still releases a check due at 1.0
    // on that step.
    if (!c.released && seconds + kDueSlack >= c.due) {
      c.released = true;
      released = true;
    }
  }
  if (!released) return;
  impl_->checkChanged.notify_all();
  // Blocks until the released continuations have returned, so their effects belong to this frame.
  // A check they start has to wait for a later call, even with checkSeconds of 0. Calling this or
  // WaitIdle from a continuation could wait for itself.
  impl_->checkChanged.wait(lock, [&] { return !impl_->BusyLocked(); });
}

void AnalyticsService::WaitIdle() {
  std::unique_lock lock(impl_->checkMutex);
  impl_->checkChanged.wait(lock, [&] { return !impl_->BusyLocked(); });
}

// Unlike WaitIdle, this also counts checks that the simulated clock has not released yet.
bool AnalyticsService::CheckPending() const {
  std::lock_guard lock(impl_->checkMutex);
  return std::any_of(impl_->checks.begin(), impl_->checks.end(), [](const Impl::Check& c) { return !c.done; });
}

// Runs no check itself: it is true from the first check that found everything available, and a
// later failing one doesn't reset it.
bool AnalyticsService::FetchDefaultInstance() {
  std::lock_guard lock(impl_->checkMutex);
  return impl_->succeeded;
}

void AnalyticsService::SetReportUncaughtExceptionsAsFatal(bool on) { impl_->reportFatal = on; }
bool AnalyticsService::ReportUncaughtExceptionsAsFatal() const { return impl_->reportFatal; }

void AnalyticsService::LogEvent(const std::string& name, const AnalyticsParams& params) {
  if (impl_->options.failSends) throw AnalyticsError("analytics: sending is switched off");
  if (name.empty()) throw AnalyticsError("analytics: event without a name");
  // Held from the time stamp to the trace call. The file comes first, so an event whose write
  // throws is neither listed as sent nor traced.
  std::lock_guard lock(impl_->eventMutex);
  if (!impl_->options.eventFile.empty()) {
    std::FILE* f = impl_->OpenLocked();
    const std::string line = "{\"time\":" + Json::Quote(UtcNow()) + ",\"name\":" + Json::Quote(name) +
                             ",\"params\":" + ParamsJson(params) + "}\n";
    // One write per line plus a flush: lines from other writers of the same file never split it.
    if (std::fwrite(line.data(), 1, line.size(), f) != line.size() || std::fflush(f) != 0) {
      // Saved before fclose, which may overwrite errno.
      const int err = errno;
      std::fclose(f);
      impl_->file = nullptr;
      throw AnalyticsError("analytics: cannot write " + impl_->options.eventFile.string() + ": " + ErrnoText(err));
    }
  }
  impl_->sent.push_back(name);
  if (impl_->sent.size() > kSentKept) impl_->sent.pop_front();
  Trace::Event(name, params);
}

void AnalyticsService::LogLevelEnd() { LogEvent("level_end"); }

std::vector<std::string> AnalyticsService::SentEvents() const {
  std::lock_guard lock(impl_->eventMutex);
  return {impl_->sent.begin(), impl_->sent.end()};
}

PlatformStatistics& EnginePlatformStatistics() {
  static PlatformStatistics statistics;
  return statistics;
}

namespace {
std::atomic<AnalyticsService*> g_service{nullptr};

AnalyticsService& BuiltInService() {
  static AnalyticsService service;
  return service;
}
}  // namespace

// The service is not owned: it must outlive its use here or be replaced first. Passing nullptr
// brings back the built-in service, which is made on first need.
void Analytics::Use(AnalyticsService* service) { g_service = service; }

AnalyticsService& Analytics::Service() {
  AnalyticsService* service = g_service;
  return service ? *service : BuiltInService();
}

}  // namespace Kinnoli
