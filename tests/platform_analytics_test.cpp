// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/analytics.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/trace.h"

namespace Kinnoli {
namespace {
namespace fs = std::filesystem;

// Drives an analytics service through its whole life on a clock the tests move by hand: dependency
// checks that finish on a worker thread once AdvanceTo reaches their time, events kept in memory,
// traced and appended to a JSON lines file, and the static access to one service. Each test works
// in its own temporary folder, so event files never mix. Trace recording and the console switch
// are static state: tests that read the trace clear it and switch recording on themselves, and
// TearDown undoes both. Expected times rest on a default check length of 0.25 s.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Some tests provoke warnings and errors on purpose; with the console off these still reach
    // the trace, which is where the tests look for them.
    Log::SetConsoleEnabled(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The clock count after the test name keeps a repeated run of the same test from finding files
    // an earlier run left behind.
    dir_ = fs::temp_directory_path() /
           ("kinnoli_analytics_" + std::string(info->name()) + "_" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    Trace::SetRecording(false);
    Trace::Clear();
    // With an error code, remove_all reports a failure instead of throwing, so a file that cannot
    // be deleted does not fail the test and the console is still switched back on.
    std::error_code ec;
    fs::remove_all(dir_, ec);
    Log::SetConsoleEnabled(true);
  }

  // A file that is missing or cannot be opened gives an empty list, not an error. getline also
  // returns a last line that lacks its newline, so the line count alone cannot tell a whole line
  // from a cut-off one.
  static std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  static AnalyticsOptions WritingTo(fs::path eventFile) {
    AnalyticsOptions o;
    o.eventFile = std::move(eventFile);
    return o;
  }

  fs::path dir_;
};

TEST_F(AnalyticsTest, SimulatedCheckCompletesOnWorkerOnlyOnceDue) {
  AnalyticsOptions options;
  // The folder "new" does not exist yet; once the check has completed, the test expects to find it
  // made.
  options.eventFile = dir_ / "new" / "events.jsonl";
  AnalyticsService service(options);
  service.AdvanceTo(1.0);  // the check starts at the last frame time, not at 0

  // These are written on the worker and read here without a lock. That holds only because
  // AdvanceTo waits for the continuation that is due before it returns.
  int calls = 0;
  std::thread::id ranOn;
  // Starts at a status other than the expected one, so a continuation that never ran cannot pass
  // for Available.
  DependencyStatus got = DependencyStatus::UnavailableOther;
  service.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
    ++calls;
    got = s;
    ranOn = std::this_thread::get_id();
  });
  EXPECT_TRUE(service.CheckPending());
  EXPECT_FALSE(service.FetchDefaultInstance());

  // Asked at 1.0 and lasting 0.25 s, the check is due at 1.25: at 1.2 it must still be pending,
  // and exactly at 1.25 it must be done.
  service.AdvanceTo(1.2);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(service.CheckPending());

  service.AdvanceTo(1.25);
  EXPECT_EQ(calls, 1);  // AdvanceTo returned only after the continuation did
  EXPECT_EQ(got, DependencyStatus::Available);
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_FALSE(service.CheckPending());
  EXPECT_TRUE(service.FetchDefaultInstance());
  EXPECT_TRUE(fs::is_directory(dir_ / "new"));

  // Time moving on long after the check must not deliver it a second time.
  service.AdvanceTo(5.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(AnalyticsTest, OverlappingChecksEachCompleteOnceAtTheirOwnTime) {
  AnalyticsService service;
  int first = 0, second = 0;
  service.CheckAndFixDependenciesAsync([&](DependencyStatus) { ++first; });
  service.AdvanceTo(0.1);
  // Asked at 0.1, this one is due at 0.35, while the first is due at 0.25. Neither request may
  // replace, hasten or delay the other.
  service.CheckAndFixDependenciesAsync([&](DependencyStatus) { ++second; });

  service.AdvanceTo(0.25);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  service.AdvanceTo(0.1 + 0.25);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(service.CheckPending());
}

TEST_F(AnalyticsTest, ForcedStatusPassesThroughWithItsName) {
  const std::vector<std::pair<DependencyStatus, std::string_view>> cases = {
      {DependencyStatus::Available, "Available"},
      {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
      {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
      {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
      {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
      {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
      {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
      {DependencyStatus::UnavailableOther, "UnavailableOther"},
  };
  for (const auto& [status, name] : cases) {
    SCOPED_TRACE(std::string(name));
    EXPECT_EQ(ToString(status), name);
    AnalyticsOptions options;
    options.forcedStatus = status;
    AnalyticsService service(options);
    // Empty until the continuation runs, so a call that never came differs from every status,
    // UnavailableOther included.
    std::optional<DependencyStatus> got;
    service.CheckAndFixDependenciesAsync([&](DependencyStatus s) { got = s; });
    service.AdvanceTo(options.checkSeconds);
    EXPECT_EQ(got, status);
    // The check completes whatever the status, but only Available makes the default instance
    // usable.
    EXPECT_EQ(service.FetchDefaultInstance(), status == DependencyStatus::Available);
  }
}

// A read-only or broken data folder costs the stored copy only: every event is still sent and traced.
TEST_F(AnalyticsTest, UnusableEventFilePassesTheCheckAndEveryEventIsTraced) {
  // A path below a regular file cannot be created by any user, while a folder made read-only by
  // its permissions would not stop a test run as root.
  std::ofstream(dir_ / "plain") << "not a folder";
  fs::create_directories(dir_ / "folder");
  const std::vector<std::pair<std::string, fs::path>> cases = {
      {"folder under a regular file", dir_ / "plain" / "sub" / "events.jsonl"},
      {"event file is a folder", dir_ / "folder"},
  };
  for (const auto& [label, file] : cases) {
    SCOPED_TRACE(label);
    // Cleared for each case, or the second would count the events and the warning of the first as
    // well.
    Trace::Clear();
    Trace::SetRecording(true);
    const AnalyticsOptions options = WritingTo(file);
    AnalyticsService service(options);
    std::optional<DependencyStatus> got;
    service.CheckAndFixDependenciesAsync([&](DependencyStatus s) { got = s; });
    service.AdvanceTo(options.checkSeconds);
    ASSERT_TRUE(got.has_value());
    // Where the events are kept is no dependency of sending them: a read-only data folder must not
    // keep the game from ever becoming ready.
    EXPECT_EQ(*got, DependencyStatus::Available);
    EXPECT_TRUE(service.FetchDefaultInstance());
    service.LogLevelEnd();
    service.LogEvent("PlayDuckBoat");
    EXPECT_EQ(service.SentEvents(), (std::vector<std::string>{"level_end", "PlayDuckBoat"}));
    std::vector<std::string> traced;
    int writeWarnings = 0;
    for (const auto& e : Trace::Events()) {
      if (e.kind == "event") traced.push_back(e.Text("name"));
      // Position 0 means the message begins with these words; a mention further in is not counted.
      if (e.kind == "log" && e.Text("text").find("Analytics: cannot open") == 0) ++writeWarnings;
    }
    EXPECT_EQ(traced, (std::vector<std::string>{"level_end", "PlayDuckBoat"}));
    EXPECT_EQ(writeWarnings, 1) << "the same failure is told once";
  }
}

/// Stands in for a disk that fills up: the first `goodCalls` writes go through, the next one writes half
/// of what it was given and the one after that fails with ENOSPC.
struct FillingDisk {
  int goodCalls = 0;
  int calls = 0;
  // Keeps the contract of POSIX write: the number of bytes taken, or -1 with errno set. With
  // goodCalls at 2, calls 1 and 2 write everything, call 3 writes half, and call 4 and later ones
  // fail.
  long operator()(int fd, const char* data, std::size_t size) {
    ++calls;
    if (calls <= goodCalls) return static_cast<long>(::write(fd, data, size));
    // A short write is no error in itself. The caller learns that the disk is full only when it
    // comes back with the remaining bytes.
    if (calls == goodCalls + 1) return static_cast<long>(::write(fd, data, size / 2));
    errno = ENOSPC;
    return -1;
  }
};

TEST_F(AnalyticsTest, AWriteThatFailsHalfwayLeavesOnlyWholeLines) {
  const fs::path file = dir_ / "events.jsonl";
  // Shared, so that copies of the callable below all count on the same disk; a copied counter
  // would start the good calls afresh.
  auto disk = std::make_shared<FillingDisk>();
  // Two good calls stand for two whole events, which relies on the service handing over each line
  // in a single write.
  disk->goodCalls = 2;
  {
    AnalyticsOptions options;
    options.eventFile = file;
    options.writeBytes = [disk](int fd, const char* data, std::size_t size) { return (*disk)(fd, data, size); };
    AnalyticsService service(options);
    service.LogEvent("first");
    service.LogEvent("second");
    service.LogEvent("third");  // half written, then the disk is full
    // The third name counts as sent although its line could not be stored.
    EXPECT_EQ(service.SentEvents().size(), 3u);
  }
  // Read as raw bytes because ReadLines strips the newlines, and the last byte is what shows that
  // no half line remains.
  const std::string bytes = [&] {
    std::stringstream s;
    s << std::ifstream(file, std::ios::binary).rdbuf();
    return s.str();
  }();
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.back(), '\n') << bytes;
  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("\"name\":\"second\""), std::string::npos);

  // The next run appends after the whole lines: nothing is glued onto a cut-off one.
  {
    AnalyticsOptions options;
    options.eventFile = file;
    AnalyticsService service(options);
    service.LogEvent("fourth");
  }
  const auto after = ReadLines(file);
  ASSERT_EQ(after.size(), 3u);
  // Position 0 proves that the new line starts with its own opening brace and not behind the
  // remains of "third".
  EXPECT_EQ(after[2].find("{\"time\":"), 0u) << after[2];
  EXPECT_NE(after[2].find("\"name\":\"fourth\""), std::string::npos);
}

TEST_F(AnalyticsTest, ACutOffLastLineFoundAtStartIsSetAsideAndReported) {
  const fs::path file = dir_ / "events.jsonl";
  const std::string whole = "{\"time\":\"t\",\"name\":\"a\",\"params\":{}}\n";
  const std::string cut = "{\"time\":\"t\",\"na";
  struct Case {
    std::string label, before, kept;
  };
  for (const Case& c : {Case{"after whole lines", whole + cut, whole}, Case{"the only line", cut, ""}}) {
    SCOPED_TRACE(c.label);
    // A fresh folder for each case, or the file set aside by the first case would be found again
    // in the second and the count would be 2.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the service opens it.
    std::ofstream(file, std::ios::binary) << c.before;
    Trace::Clear();
    Trace::SetRecording(true);
    AnalyticsOptions options;
    options.eventFile = file;
    // Constructing the service is enough to repair the file; no event is sent in this test.
    AnalyticsService service(options);

    std::stringstream now;
    now << std::ifstream(file, std::ios::binary).rdbuf();
    EXPECT_EQ(now.str(), c.kept);
    std::vector<fs::path> aside;
    // Only the start of the name is fixed, so the folder is searched for it. The cut-off bytes
    // must survive there unchanged, and the warning must name that path so they can be found.
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename().string().find("events.jsonl.partial-") == 0) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    std::stringstream setAside;
    setAside << std::ifstream(aside[0], std::ios::binary).rdbuf();
    EXPECT_EQ(setAside.str(), cut);
    bool reported = false;
    for (const auto& e : Trace::Events())
      if (e.kind == "log" && e.Text("level") == "warning" &&
          e.Text("text").find(aside[0].string()) != std::string::npos)
        reported = true;
    EXPECT_TRUE(reported);
  }
}

TEST_F(AnalyticsTest, TheEventFileIsRotatedToOneOlderFileBeforeItPassesItsLimit) {
  const fs::path file = dir_ / "events.jsonl";
  AnalyticsOptions options;
  options.eventFile = file;
  // A line with a two-digit number takes 67 bytes with its newline: five make 335, a sixth would
  // make 402 and pass the limit. Forty events therefore force several rotations, and still only
  // one older file may remain.
  options.maxFileBytes = 400;
  std::vector<std::string> names;
  {
    AnalyticsService service(options);
    for (int i = 0; i < 40; ++i) {
      names.push_back("e" + std::to_string(i));
      service.LogEvent(names.back(), {{"i", std::int64_t{i}}});
    }
  }
  ASSERT_TRUE(fs::exists(fs::path(file.string() + ".1")));
  EXPECT_FALSE(fs::exists(fs::path(file.string() + ".2")));
  std::vector<std::string> kept;
  // The older file comes first, so that the names collected from both files run in the order they
  // were sent.
  for (const fs::path& f : {fs::path(file.string() + ".1"), file}) {
    EXPECT_LE(fs::file_size(f), options.maxFileBytes) << f;
    for (const std::string& line : ReadLines(f)) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(line, m, std::regex(R"re(^\{"time":"[^"]+","name":"(e\d+)".*\}$)re"))) << line;
      kept.push_back(m[1].str());
    }
  }
  // The newest events, in order, with nothing missing between the two files.
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.back(), names.back());
  // Takes as many names from the end of the sent list as were kept. A line lost at a rotation
  // would shift the rest and break the match.
  const std::vector<std::string> tail(names.end() - static_cast<long>(kept.size()), names.end());
  EXPECT_EQ(kept, tail);
}

// A soak found the list of sent names growing by two entries a game, all afternoon long.
TEST_F(AnalyticsTest, SentNamesKeepOnlyTheLatest) {
  AnalyticsService service(AnalyticsOptions{});
  // With 100 names more than are kept, e0 to e99 must have dropped out, which leaves e100 at the
  // front.
  const size_t sent = AnalyticsService::kSentKept + 100;
  for (size_t i = 0; i < sent; ++i) service.LogEvent("e" + std::to_string(i));
  const std::vector<std::string> kept = service.SentEvents();
  ASSERT_EQ(kept.size(), AnalyticsService::kSentKept);
  EXPECT_EQ(kept.front(), "e100");
  EXPECT_EQ(kept.back(), "e" + std::to_string(sent - 1));
}

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLinesAcrossServices) {
  Trace::Clear();
  Trace::SetRecording(true);
  const fs::path file = dir_ / "data" / "events.jsonl";
  {
    AnalyticsOptions options;
    options.eventFile = file;
    AnalyticsService service(options);
    // Sent before any dependency check: accepted and written.
    service.LogEvent("game_opened", {{"game", std::string("Shapes \"1\"")}, {"count", std::int64_t{3}}});
    service.LogEvent("language", {{"code", std::string("fi")}});
    EXPECT_EQ(service.SentEvents(), (std::vector<std::string>{"game_opened", "language"}));
  }
  {
    AnalyticsOptions options;
    options.eventFile = file;
    // A second service on the same file must append: truncating it would lose the two lines of the
    // first.
    AnalyticsService service(options);
    service.LogLevelEnd();
    EXPECT_EQ(service.SentEvents(), std::vector<std::string>{"level_end"});
  }

  // Everything after the timestamp, which changes with each run and is matched by shape only. Text
  // is quoted with its inner quotes escaped, integers stand bare, and an event without parameters
  // still has an empty object.
  const std::vector<std::string> expectedTails = {
      R"("name":"game_opened","params":{"game":"Shapes \"1\"","count":3}})",
      R"("name":"language","params":{"code":"fi"}})",
      R"("name":"level_end","params":{}})",
  };
  const std::regex shape(R"re(^\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z",(.*)$)re");
  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), expectedTails.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, shape)) << lines[i];
    EXPECT_EQ(m[1].str(), expectedTails[i]);
  }

  std::vector<std::pair<std::string, std::string>> traced;
  for (const auto& e : Trace::Events())
    if (e.kind == "event") traced.emplace_back(e.Text("name"), e.fields.at("params"));
  const std::vector<std::pair<std::string, std::string>> expectedTrace = {
      {"game_opened", R"({"game":"Shapes \"1\"","count":3})"},
      {"language", R"({"code":"fi"})"},
      {"level_end", "{}"},
  };
  EXPECT_EQ(traced, expectedTrace);
}

TEST_F(AnalyticsTest, FailSendsThrowsAndRecordsNothing) {
  AnalyticsOptions options;
  options.eventFile = dir_ / "events.jsonl";
  options.failSends = true;
  AnalyticsService service(options);
  EXPECT_THROW(service.LogEvent("game_opened", {{"game", std::string("Shapes")}}), AnalyticsError);
  EXPECT_THROW(service.LogLevelEnd(), AnalyticsError);
  EXPECT_TRUE(service.SentEvents().empty());
  // ReadLines is empty for a missing file too, so this holds whether or not the file was created.
  EXPECT_TRUE(ReadLines(options.eventFile).empty());
}

TEST_F(AnalyticsTest, ConcurrentSendsFromMainAndContinuationKeepWholeLinesInOrder) {
  // Both sides together send 400 names. That total must stay within AnalyticsService::kSentKept,
  // or the check on the number of sent names below would fail.
  constexpr int kPerSide = 200;
  const fs::path file = dir_ / "events.jsonl";
  const AnalyticsOptions options = WritingTo(file);
  AnalyticsService service(options);
  // Declared before the clock thread, as are the service and the counter: if an assertion leaves
  // the test early, the jthread joins first, while everything the continuation uses still exists.
  std::promise<void> started;
  int workerFailures = 0;
  service.CheckAndFixDependenciesAsync([&](DependencyStatus) {
    started.set_value();
    for (int i = 0; i < kPerSide; ++i) {
      // An exception leaving the continuation would end its loop, so failures are counted here and
      // the remaining sends still happen.
      try {
        service.LogEvent("worker", {{"i", std::int64_t{i}}});
      } catch (const AnalyticsError&) {
        ++workerFailures;
      }
    }
  });
  // The clock reaches the check's time on a thread of its own: that call returns once the continuation
  // has, so the main thread sends meanwhile.
  std::jthread clock([&] { service.AdvanceTo(options.checkSeconds); });
  // Start sending only once the worker is, so the two sides overlap.
  ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  for (int i = 0; i < kPerSide; ++i) service.LogEvent("main", {{"i", std::int64_t{i}}});
  // The join comes before any result is read: from here on the worker has finished its sends, and
  // its plain counter can be read without a race.
  clock.join();
  EXPECT_EQ(workerFailures, 0);
  EXPECT_EQ(service.SentEvents().size(), 2u * kPerSide);

  const std::regex shape(R"re(^\{"time":"[^"]+","name":"(main|worker)","params":\{"i":(\d+)\}\}$)re");
  std::map<std::string, int> next;
  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 2u * kPerSide);
  for (const auto& line : lines) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
    // Each sender has its own counter, starting at 0 on first use. The two may interleave freely,
    // as in main 0, worker 0, main 1, but main 1 ahead of main 0 fails.
    EXPECT_EQ(std::stoi(m[2].str()), next[m[1].str()]++) << line;
  }
  EXPECT_EQ(next["main"], kPerSide);
  EXPECT_EQ(next["worker"], kPerSide);
}

TEST_F(AnalyticsTest, DestroyingTheServiceDropsAnUndeliveredCheck) {
  // Lives outside the service's scope, so the reference held by the continuation stays valid until
  // the service is gone.
  int calls = 0;
  {
    AnalyticsService service;
    service.CheckAndFixDependenciesAsync([&](DependencyStatus) { ++calls; });
    service.AdvanceTo(0.1);
  }  // must not hang on the worker still waiting for its time
  EXPECT_EQ(calls, 0);
}

TEST_F(AnalyticsTest, ThrowingContinuationIsLoggedAndTheServiceCarriesOn) {
  Trace::Clear();
  Trace::SetRecording(true);
  AnalyticsService service;
  // An exception that escapes a thread's function ends the whole program, so it has to be caught
  // on the worker. The check still counts as completed, with its status unaffected.
  service.CheckAndFixDependenciesAsync([](DependencyStatus) { throw std::runtime_error("boom"); });
  service.AdvanceTo(0.25);
  EXPECT_FALSE(service.CheckPending());
  EXPECT_TRUE(service.FetchDefaultInstance());
  bool logged = false;
  for (const auto& e : Trace::Events())
    if (e.kind == "log" && e.Text("level") == "error" && e.Text("text").find("boom") != std::string::npos)
      logged = true;
  EXPECT_TRUE(logged);

  int calls = 0;
  service.CheckAndFixDependenciesAsync([&](DependencyStatus) { ++calls; });
  // The second check was asked at 0.25 and is due at 0.5; its delivery shows that the worker
  // outlived the exception.
  service.AdvanceTo(0.5);
  EXPECT_EQ(calls, 1);
}

TEST_F(AnalyticsTest, StaticAccessFallsBackToTheBuiltInService) {
  AnalyticsService mine;
  Analytics::Use(&mine);
  EXPECT_EQ(&Analytics::Service(), &mine);
  // Only a pointer is handed over, so it is taken back while the local service still exists; later
  // callers would otherwise reach a destroyed object.
  Analytics::Use(nullptr);
  AnalyticsService& builtIn = Analytics::Service();
  EXPECT_NE(&builtIn, &mine);
  builtIn.LogEvent("language", {{"code", std::string("en")}});  // in memory, no file needed
  ASSERT_FALSE(builtIn.SentEvents().empty());
  // Only the last name is compared, so anything sent to the built-in service earlier in the same
  // process does not matter.
  EXPECT_EQ(builtIn.SentEvents().back(), "language");
}

}  // namespace
}  // namespace Kinnoli
