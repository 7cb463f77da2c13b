// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

#include "platform/core/context.h"
#include "platform/services/disk_writer.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/services/trace.h"

namespace Kinnoli {
namespace fs = std::filesystem;

static_assert(std::is_same_v<AnalyticsParams, TraceParams>, "events are traced with their own parameters");

namespace {

// Frame times accumulate rounding error; a check due at 0.25 s must still complete on the 0.25 s frame.
constexpr double kDueSlack = 1e-9;

std::string UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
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

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (!gmtime_r(&now, &utc)) return "00000000-000000";
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
  return buf;
}

/// Offset just past the file's last line end (0 when it has none); -1 with errno when it cannot be read.
off_t EndOfLastLine(int fd, off_t size) {
  char buf[4096];
  for (off_t end = size; end > 0;) {
    const off_t start = end > static_cast<off_t>(sizeof buf) ? end - static_cast<off_t>(sizeof buf) : 0;
    const ssize_t n = ::pread(fd, buf, static_cast<size_t>(end - start), start);
    if (n <= 0) return -1;
    for (ssize_t i = n; i > 0; --i)
      if (buf[i - 1] == '\n') return start + i;
    end = start;
  }
  return 0;
}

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
  return "UnavailableOther";
}

struct AnalyticsService::Impl {
  struct Check {
    double due = 0;
    bool released = false;  // the worker may finish: its time has come (or the service is going)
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

  mutable std::mutex eventMutex;  // one lock around queue + trace keeps file and trace in the same order
  std::string unwritten;          // lines sent and not yet handed to the file
  std::deque<std::string> sent;   // the latest kSentKept names: a run lasts all afternoon

  std::mutex fileMutex;  // one append at a time, batches in the order they were sent
  int fd = -1;
  std::string lastError;  // without a writer: the failure last logged, so a repeat is not

  ~Impl() {
    if (fd >= 0) ::close(fd);
  }

  std::atomic<bool> reportFatal{false};

  bool BusyLocked() const {
    return std::any_of(checks.begin(), checks.end(), [](const Check& c) { return c.released && !c.done; });
  }

  /// The check proper. The event file is where sent events are kept, not something sending needs: a
  /// folder that cannot take it (read-only, full, a file in its way) is told here and the service is
  /// still available, so the game's events are traced and sent all the same.
  DependencyStatus Probe() const {
    if (options.forcedStatus) return *options.forcedStatus;
    if (options.eventFile.empty()) return DependencyStatus::Available;
    std::error_code ec;
    const fs::path folder = options.eventFile.parent_path();
    if (!folder.empty()) {
      fs::create_directories(folder, ec);
      if (ec) {
        Log::Warning("Analytics: cannot create event folder " + folder.string() + ": " + ec.message());
        return DependencyStatus::Available;
      }
    }
    if (fs::is_directory(options.eventFile, ec)) {
      Log::Warning("Analytics: event file is a folder: " + options.eventFile.string());
      return DependencyStatus::Available;
    }
    std::FILE* f = std::fopen(options.eventFile.string().c_str(), "a");
    if (!f) {
      const int err = errno;
      Log::Warning("Analytics: cannot open event file " + options.eventFile.string() + ": " + ErrnoText(err));
      return DependencyStatus::Available;
    }
    std::fclose(f);
    return DependencyStatus::Available;
  }

  void RunCheck(Check& check) {
    std::function<void(DependencyStatus)> continuation;
    {
      std::unique_lock lock(checkMutex);
      checkChanged.wait(lock, [&] { return check.released; });
      if (!shuttingDown) continuation = std::move(check.continuation);
    }
    if (continuation) {
      // Probing only after release keeps its log lines inside the frame that completes the check.
      const DependencyStatus status = Probe();
      if (status == DependencyStatus::Available) {
        std::lock_guard lock(checkMutex);
        succeeded = true;
      }
      try {
        continuation(status);
      } catch (const std::exception& e) {
        Log::Error(std::string("Analytics: dependency check continuation threw: ") + e.what());
      } catch (...) {
        Log::Error("Analytics: dependency check continuation threw");
      }
    }
    std::lock_guard lock(checkMutex);
    check.done = true;
    checkChanged.notify_all();
  }

  const std::string& Path() const { return options.eventFile.native(); }

  long WriteSome(const char* data, std::size_t size) {
    if (options.writeBytes) return options.writeBytes(fd, data, size);
    return static_cast<long>(::write(fd, data, size));
  }

  /// A last line without its end (a crash or a full disk mid-line) would glue the next run's first line
  /// onto it: it goes to a file of its own and the event file is cut back to its last whole line.
  void SetAsidePartialLine() {
    const int f = ::open(Path().c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (f < 0) return;  // missing or unreadable: the first write says so
    struct stat st {};
    const off_t size = ::fstat(f, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
    const off_t whole = size > 0 ? EndOfLastLine(f, size) : 0;
    if (size == 0 || whole == size || whole < 0) {
      ::close(f);
      return;
    }
    const std::string aside = Path() + ".partial-" + UtcStamp();
    std::string tail(static_cast<size_t>(size - whole), '\0');
    bool kept = ::pread(f, tail.data(), tail.size(), whole) == static_cast<ssize_t>(tail.size());
    if (kept) {
      const int a = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      kept = a >= 0 && ::write(a, tail.data(), tail.size()) == static_cast<ssize_t>(tail.size()) && ::fsync(a) == 0;
      if (a >= 0) ::close(a);
      if (!kept) ::unlink(aside.c_str());
    }
    if (!kept || ::ftruncate(f, whole) != 0) {
      const int err = errno;
      Log::Warning("Analytics: event file " + Path() + " ends in a cut-off line that could not be set aside (" +
                   ErrnoText(err) + ")");
    } else {
      Log::Warning("Analytics: event file " + Path() + " ended in a cut-off line of " + std::to_string(tail.size()) +
                   " bytes; moved it to " + aside);
    }
    ::close(f);
  }

  /// Appends `batch` (whole lines); returns "" or the reason. A failed or short write is cut back to the
  /// size before it, so the file keeps ending in a whole line.
  std::string Append(const std::string& batch) {
    auto fail = [&](std::string_view step, int err) {
      if (fd >= 0) ::close(fd);
      fd = -1;
      return "Analytics: cannot " + std::string(step) + " " + Path() + ": " + ErrnoText(err) +
             "; events are traced but not stored";
    };
    if (fd < 0) {
      std::error_code ec;
      const fs::path folder = options.eventFile.parent_path();
      if (!folder.empty()) fs::create_directories(folder, ec);  // a failure shows up as open failing
      fd = ::open(Path().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (fd < 0) return fail("open", errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail("read the size of", errno);
    off_t before = st.st_size;
    if (before > 0 && static_cast<std::size_t>(before) + batch.size() > options.maxFileBytes) {
      // One older file is kept; the rename replaces the one before it in one step.
      const std::string older = Path() + ".1";
      if (::rename(Path().c_str(), older.c_str()) != 0) return fail("move aside", errno);
      ::close(fd);
      fd = ::open(Path().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (fd < 0) return fail("open", errno);
      before = 0;
    }
    std::string_view rest = batch;
    while (!rest.empty()) {
      const long n = WriteSome(rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const int err = n < 0 ? errno : ENOSPC;
        if (::ftruncate(fd, before) != 0) {
          const int cutErr = errno;
          return fail("cut back (" + ErrnoText(cutErr) + ") after failing to write", err);
        }
        return fail("write", err);
      }
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return "";
  }

  /// Hands every queued line to the file. Runs on the writer's thread, or at once without one.
  std::string WriteQueued() {
    std::lock_guard fileLock(fileMutex);
    std::string batch;
    {
      std::lock_guard lock(eventMutex);
      batch.swap(unwritten);
    }
    return batch.empty() ? std::string() : Append(batch);
  }
};

AnalyticsService::AnalyticsService(AnalyticsOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
  if (!impl_->options.eventFile.empty()) impl_->SetAsidePartialLine();
}

AnalyticsService::~AnalyticsService() {
  {
    std::lock_guard lock(impl_->checkMutex);
    impl_->shuttingDown = true;
    for (auto& c : impl_->checks) c.released = true;
    impl_->checkChanged.notify_all();
  }
  // Loop: a continuation still running may have started one more check before seeing the shutdown.
  for (;;) {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(impl_->checkMutex);
      for (auto& c : impl_->checks)
        if (c.thread.joinable()) threads.push_back(std::move(c.thread));
    }
    if (threads.empty()) break;
    for (auto& t : threads) t.join();
  }
  // Lines still queued are written before the file goes: the writer's jobs reach into this service.
  if (impl_->options.writer) impl_->options.writer->Wait();
  else if (!impl_->options.eventFile.empty()) impl_->WriteQueued();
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
      if (it->done && it->thread.joinable()) {
        finished.push_back(std::move(it->thread));
        it = checks.erase(it);
      } else {
        ++it;
      }
    }
    Impl::Check& check = checks.emplace_back();
    check.due = impl_->now + impl_->options.checkSeconds;
    check.continuation = std::move(continuation);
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
    if (!c.released && seconds + kDueSlack >= c.due) {
      c.released = true;
      released = true;
    }
  }
  if (!released) return;
  impl_->checkChanged.notify_all();
  impl_->checkChanged.wait(lock, [&] { return !impl_->BusyLocked(); });
}

bool AnalyticsService::CheckPending() const {
  std::lock_guard lock(impl_->checkMutex);
  return std::any_of(impl_->checks.begin(), impl_->checks.end(), [](const Impl::Check& c) { return !c.done; });
}

bool AnalyticsService::FetchDefaultInstance() {
  std::lock_guard lock(impl_->checkMutex);
  return impl_->succeeded;
}

void AnalyticsService::SetReportUncaughtExceptionsAsFatal(bool on) { impl_->reportFatal = on; }
bool AnalyticsService::ReportUncaughtExceptionsAsFatal() const { return impl_->reportFatal; }

void AnalyticsService::LogEvent(const std::string& name, const AnalyticsParams& params) {
  if (impl_->options.failSends) throw AnalyticsError("analytics: sending is switched off");
  if (name.empty()) throw AnalyticsError("analytics: event without a name");
  const bool toFile = !impl_->options.eventFile.empty();
  {
    std::lock_guard lock(impl_->eventMutex);
    if (toFile)
      impl_->unwritten += "{\"time\":" + Json::Quote(UtcNow()) + ",\"name\":" + Json::Quote(name) +
                          ",\"params\":" + ParamsJson(params) + "}\n";
    impl_->sent.push_back(name);
    if (impl_->sent.size() > kSentKept) impl_->sent.pop_front();
    Trace::Event(name, params);
  }
  if (!toFile) return;
  Impl* impl = impl_.get();
  if (DiskWriter* writer = impl->options.writer) {
    // Queued events fold into one append: the job takes whatever is unwritten when it runs.
    writer->Submit(impl->Path(), [impl] { return impl->WriteQueued(); }, LogLevel::Warning);
    return;
  }
  std::string error = impl->WriteQueued();
  std::lock_guard fileLock(impl->fileMutex);
  if (!error.empty() && error != impl->lastError) Log::Warning(error);
  impl->lastError = std::move(error);
}

void AnalyticsService::LogLevelEnd() { LogEvent("level_end"); }

std::vector<std::string> AnalyticsService::SentEvents() const {
  std::lock_guard lock(impl_->eventMutex);
  return {impl_->sent.begin(), impl_->sent.end()};
}

PlatformStatistics& EnginePlatformStatistics() { return RunContext::Current().Get<PlatformStatistics>(); }

namespace {
// The service this run uses: the session's, or one in memory.
struct AnalyticsInUse {
  std::atomic<AnalyticsService*> used{nullptr};
  AnalyticsService builtIn;
};
}  // namespace

void Analytics::Use(AnalyticsService* service) { RunContext::Current().Get<AnalyticsInUse>().used = service; }

AnalyticsService& Analytics::Service() {
  AnalyticsInUse& slot = RunContext::Current().Get<AnalyticsInUse>();
  AnalyticsService* service = slot.used;
  return service ? *service : slot.builtIn;
}

}  // namespace Kinnoli
