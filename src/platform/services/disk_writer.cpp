// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/disk_writer.h"

#include <exception>
#include <system_error>
#include <utility>

namespace Kinnoli {
namespace {

// A job that throws (out of memory) reports like one that failed; the writer goes on.
std::string RunGuarded(const DiskWriter::Job& job) {
  try {
    return job();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace

DiskWriter::~DiskWriter() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so the worker cannot test its wait condition, miss this change and then
    // sleep through the notify.
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void DiskWriter::Submit(const std::string& key, Job job, LogLevel level) {
  {
    std::lock_guard lock(mutex_);
    if (!worker_.joinable() && !stopping_) {
      try {
        worker_ = std::thread([this] { Run(); });
      } catch (const std::system_error&) {
        // No thread to be had: write now rather than not at all.
      }
    }
    if (worker_.joinable()) {
      // A replaced job keeps its key's place: submitting a, b, a leaves order_ as a, b, and a's
      // newer job runs first.
      auto [it, added] = waiting_.insert_or_assign(key, Pending{std::move(job), level});
      if (added) order_.push_back(key);
      changed_.notify_all();
      return;
    }
  }
  // Reached only without a worker, so job has not been moved from; the lock is released because
  // Finish takes it.
  Finish(key, level, RunGuarded(job));
}

void DiskWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !order_.empty(); });
    if (order_.empty()) return;  // stopping, and everything asked for is written
    const std::string key = std::move(order_.front());
    order_.pop_front();
    auto it = waiting_.find(key);
    Pending pending = std::move(it->second);
    // Erased before the job runs, so a Submit of the same key meanwhile queues a fresh entry.
    waiting_.erase(it);
    // Counted before unlocking, or Wait could see order_ empty and return while this job still
    // runs.
    ++running_;
    lock.unlock();
    Finish(key, pending.level, RunGuarded(pending.job));
    lock.lock();
    --running_;
    changed_.notify_all();
  }
}

void DiskWriter::Finish(const std::string& key, LogLevel level, std::string error) {
  std::lock_guard lock(mutex_);
  outcomes_.push_back(Outcome{key, std::move(error), level});
}

void DiskWriter::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return order_.empty() && running_ == 0; });
}

void DiskWriter::Report() {
  std::vector<Outcome> outcomes;
  {
    std::lock_guard lock(mutex_);
    // Takes the whole batch at once, so logging happens without holding mutex_.
    outcomes.swap(outcomes_);
  }
  for (Outcome& o : outcomes) {
    if (o.error.empty()) {
      told_.erase(o.key);
      continue;
    }
    // A new key starts with an empty string, which cannot equal the non-empty error, so its first
    // failure is logged.
    std::string& told = told_[o.key];
    if (told == o.error) continue;
    told = o.error;
    Log::Write(o.level, o.error);
  }
}

}  // namespace Kinnoli
