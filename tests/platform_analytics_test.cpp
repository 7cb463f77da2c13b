#include "platform/analytics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/trace.h"

namespace Kinnoli {
namespace {
namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("kinnoli_analytics_" + std::string(info->name()) + "_" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    Trace::SetRecording(false);
    Trace::Clear();
    std::error_code ec;
    fs::remove_all(dir_, ec);
    Log::SetConsoleEnabled(true);
  }

  static std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  static AnalyticsOptions RealClock(fs::path eventFile) {
    AnalyticsOptions o;
    o.eventFile = std::move(eventFile);
    o.simulatedClock = false;
    return o;
  }

  fs::path dir_;
};

TEST_F(AnalyticsTest, SimulatedCheckCompletesOnWorkerOnlyOnceDue) {
  AnalyticsOptions options;
  options.eventFile = dir_ / "new" / "events.jsonl";
  AnalyticsService service(options);
  service.AdvanceTo(1.0);  // the check starts at the last frame time, not at 0

  int calls = 0;
  std::thread::id ranOn;
  DependencyStatus got = DependencyStatus::UnavailableOther;
  service.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
    ++calls;
    got = s;
    ranOn = std::this_thread::get_id();
  });
  EXPECT_TRUE(service.CheckPending());
  EXPECT_FALSE(service.FetchDefaultInstance());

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

  service.AdvanceTo(5.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(AnalyticsTest, OverlappingChecksEachCompleteOnceAtTheirOwnTime) {
  AnalyticsService service;
  int first = 0, second = 0;
  service.CheckAndFixDependenciesAsync([&](DependencyStatus) { ++first; });
  service.AdvanceTo(0.1);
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
    AnalyticsOptions options = RealClock({});
    options.forcedStatus = status;
    AnalyticsService service(options);
    std::optional<DependencyStatus> got;
    service.CheckAndFixDependenciesAsync([&](DependencyStatus s) { got = s; });
    service.WaitIdle();
    EXPECT_EQ(got, status);
    EXPECT_EQ(service.FetchDefaultInstance(), status == DependencyStatus::Available);
  }
}

TEST_F(AnalyticsTest, UnusableEventFileFailsTheCheckAndTheSends) {
  std::ofstream(dir_ / "plain") << "not a folder";
  fs::create_directories(dir_ / "folder");
  const std::vector<std::pair<std::string, fs::path>> cases = {
      {"folder under a regular file", dir_ / "plain" / "sub" / "events.jsonl"},
      {"event file is a folder", dir_ / "folder"},
  };
  for (const auto& [label, file] : cases) {
    SCOPED_TRACE(label);
    AnalyticsService service(RealClock(file));
    std::optional<DependencyStatus> got;
    service.CheckAndFixDependenciesAsync([&](DependencyStatus s) { got = s; });
    service.WaitIdle();
    ASSERT_TRUE(got.has_value());
    EXPECT_NE(*got, DependencyStatus::Available);
    EXPECT_FALSE(service.FetchDefaultInstance());
    EXPECT_THROW(service.LogLevelEnd(), AnalyticsError);
    EXPECT_TRUE(service.SentEvents().empty());
  }
}

// A soak found the list of sent names growing by two entries a game, all afternoon long.
TEST_F(AnalyticsTest, SentNamesKeepOnlyTheLatest) {
  AnalyticsService service(AnalyticsOptions{});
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
    AnalyticsService service(options);
    service.LogLevelEnd();
    EXPECT_EQ(service.SentEvents(), std::vector<std::string>{"level_end"});
  }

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
  EXPECT_TRUE(ReadLines(options.eventFile).empty());
}

TEST_F(AnalyticsTest, ConcurrentSendsFromMainAndContinuationKeepWholeLinesInOrder) {
  constexpr int kPerSide = 200;
  const fs::path file = dir_ / "events.jsonl";
  AnalyticsService service(RealClock(file));
  std::promise<void> started;
  int workerFailures = 0;
  service.CheckAndFixDependenciesAsync([&](DependencyStatus) {
    started.set_value();
    for (int i = 0; i < kPerSide; ++i) {
      try {
        service.LogEvent("worker", {{"i", std::int64_t{i}}});
      } catch (const AnalyticsError&) {
        ++workerFailures;
      }
    }
  });
  // Start sending only once the worker is, so the two sides overlap.
  ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  for (int i = 0; i < kPerSide; ++i) service.LogEvent("main", {{"i", std::int64_t{i}}});
  service.WaitIdle();
  EXPECT_EQ(workerFailures, 0);
  EXPECT_EQ(service.SentEvents().size(), 2u * kPerSide);

  const std::regex shape(R"re(^\{"time":"[^"]+","name":"(main|worker)","params":\{"i":(\d+)\}\}$)re");
  std::map<std::string, int> next;
  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 2u * kPerSide);
  for (const auto& line : lines) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
    EXPECT_EQ(std::stoi(m[2].str()), next[m[1].str()]++) << line;
  }
  EXPECT_EQ(next["main"], kPerSide);
  EXPECT_EQ(next["worker"], kPerSide);
}

TEST_F(AnalyticsTest, DestroyingTheServiceDropsAnUndeliveredCheck) {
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
  service.AdvanceTo(0.5);
  EXPECT_EQ(calls, 1);
}

TEST_F(AnalyticsTest, StaticAccessFallsBackToTheBuiltInService) {
  AnalyticsService mine;
  Analytics::Use(&mine);
  EXPECT_EQ(&Analytics::Service(), &mine);
  Analytics::Use(nullptr);
  AnalyticsService& builtIn = Analytics::Service();
  EXPECT_NE(&builtIn, &mine);
  builtIn.LogEvent("language", {{"code", std::string("en")}});  // in memory, no file needed
  ASSERT_FALSE(builtIn.SentEvents().empty());
  EXPECT_EQ(builtIn.SentEvents().back(), "language");
}

}  // namespace
}  // namespace Kinnoli
