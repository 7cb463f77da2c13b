// SPDX-License-Identifier: GPL-3.0-or-later
// The writer thread: jobs of one file fold into the latest, failures are told on the caller's thread.
#include "platform/services/disk_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/trace.h"

namespace Kinnoli {
namespace {

// Checks the writer thread by what its jobs leave behind. Jobs run on that thread and add their
// names to ran_ under mutex_, while the test thread calls Wait and then reads a copy through Ran.
// Failures take another route: Report logs them, and Errors picks those lines out of the trace, so
// recording is switched on and the trace cleared around each test.
class DiskWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Trace::Clear();
    Trace::SetRecording(true);
  }
  void TearDown() override {
    Trace::SetRecording(false);
    Trace::Clear();
    Log::SetConsoleEnabled(true);
  }
  // Makes a job that notes its name and returns the given error; an empty string counts as
  // success.
  DiskWriter::Job Record(const std::string& name, std::string error = "") {
    return [this, name, error] {
      std::lock_guard lock(mutex_);
      ran_.push_back(name);
      return error;
    };
  }
  std::vector<std::string> Ran() {
    std::lock_guard lock(mutex_);
    return ran_;
  }
  static std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const auto& e : Trace::Events())
      if (e.kind == "log" && e.Text("level") == "error") out.push_back(e.Text("text"));
    return out;
  }

  std::mutex mutex_;
  std::vector<std::string> ran_;
};

TEST_F(DiskWriterTest, SavesAskedForWhileOneRunsFoldIntoTheLatest) {
  DiskWriter writer;
  std::promise<void> release, started;
  std::shared_future<void> released = release.get_future().share();
  writer.Submit("prefs", [&, released] {
    started.set_value();
    released.wait();
    std::lock_guard lock(mutex_);
    ran_.push_back("first");
    return std::string();
  });
  // Until the first job is known to be running, "second" could replace it in the queue instead of
  // waiting behind it.
  ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  writer.Submit("prefs", Record("second"));  // waits behind the running one...
  writer.Submit("events", Record("events"));
  writer.Submit("prefs", Record("third"));   // ...and is replaced by this one, keeping its turn
  release.set_value();
  writer.Wait();
  EXPECT_EQ(Ran(), (std::vector<std::string>{"first", "third", "events"}));
}

TEST_F(DiskWriterTest, AFailureIsToldOnceUntilTheFileIsWrittenAgain) {
  DiskWriter writer;
  // Reports after the four outcomes: told, silent as a repeat, silent because the write succeeded,
  // told again. That makes two errors.
  for (const char* outcome : {"disk full", "disk full", "", "disk full"}) {
    const std::size_t told = Errors().size();
    writer.Submit("prefs", Record("save", outcome));
    writer.Wait();
    EXPECT_EQ(Errors().size(), told) << "failures are told by Report, on the caller's thread";
    writer.Report();
  }
  EXPECT_EQ(Errors(), (std::vector<std::string>{"disk full", "disk full"}));
}

TEST_F(DiskWriterTest, EndingTheWriterFinishesWhatWasAskedFor) {
  {
    // The inner scope ends the writer without a Wait, so its destructor has to run all three jobs
    // before Ran is read. Different file names keep them from folding.
    DiskWriter writer;
    for (int i = 0; i < 3; ++i) writer.Submit("file" + std::to_string(i), Record("job" + std::to_string(i)));
  }
  EXPECT_EQ(Ran(), (std::vector<std::string>{"job0", "job1", "job2"}));
}

}  // namespace
}  // namespace Kinnoli
