// SPDX-License-Identifier: GPL-3.0-or-later
// Writes files on a worker thread, so a frame never waits on the disk.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"

namespace Kinnoli {

/// One worker thread that runs writing jobs in the order they were asked for. Jobs under the same key
/// (one file) coalesce: a job asked for while an earlier one of its key still waits replaces it, so a job
/// must write the latest state it can find, not a state captured long ago. A job that has started runs
/// to its end before the next one of its key.
///
/// What a job reports is logged by Report() on the thread that calls it (the main loop), so log lines
/// keep their place in the trace.
class DiskWriter {
 public:
  /// Does the writing; returns "" or the one-line reason it failed.
  using Job = std::function<std::string()>;

  DiskWriter() = default;
  /// Runs every job still queued, then joins the worker: a save asked for just before quitting is kept.
  ~DiskWriter();
  DiskWriter(const DiskWriter&) = delete;
  DiskWriter& operator=(const DiskWriter&) = delete;

  /// Queues `job` under `key`; a failure it returns is logged at `level` by Report(). Starts the worker
  /// on first use; where no thread can be started the job runs at once on the calling thread.
  void Submit(const std::string& key, Job job, LogLevel level = LogLevel::Error);
  /// Blocks until every job asked for so far has finished.
  void Wait();
  /// Logs the failures of finished jobs. The same failure of a key is logged once, until a job of
  /// that key succeeds again: callers may save every frame.
  void Report();

 private:
  struct Pending {
    Job job;
    LogLevel level;
  };
  struct Outcome {
    std::string key, error;
    LogLevel level;
  };
  void Run();
  void Finish(const std::string& key, LogLevel level, std::string error);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> order_;         // keys with a waiting job, oldest first
  std::map<std::string, Pending> waiting_;
  int running_ = 0;
  bool stopping_ = false;
  std::vector<Outcome> outcomes_;         // finished, not yet reported
  std::map<std::string, std::string> told_;  // key -> failure last logged (main thread only)
  std::thread worker_;
};

}  // namespace Kinnoli
