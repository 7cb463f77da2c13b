// SPDX-License-Identifier: GPL-3.0-or-later
// The run context: what one run sets is its own and goes with it; contexts nest; every test of this binary
// runs in a fresh one, so no test sees what an earlier one left behind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/analytics_init.h"
#include "platform/core/context.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/media/audio.h"
#include "platform/media/composed_picture.h"
#include "platform/services/device.h"
#include "platform/services/locale.h"
#include "platform/services/prefs.h"
#include "platform/services/review_service.h"
#include "platform/services/trace.h"

using namespace Kinnoli;

namespace {

// Every test of the binary gets a context of its own, made before its fixture and dropped after it.
class FreshContextPerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { context_ = std::make_unique<RunContext>(); }
  void OnTestEnd(const ::testing::TestInfo&) override { context_.reset(); }
  std::unique_ptr<RunContext> context_;
};
[[maybe_unused]] const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(std::make_unique<FreshContextPerTest>().release());
  return true;
}();

struct RunState {
  std::string what;
  std::function<void()> change;      // what a run does to it
  std::function<bool()> untouched;   // true while it is as a fresh run finds it
};

const std::vector<RunState>& States() {
  static const std::vector<RunState> states = {
      {"preferences", [] { Prefs::SetInt("FirstTime", 1); }, [] { return !Prefs::HasKey("FirstTime"); }},
      {"language", [] { Localization::Select(8); }, [] { return Localization::SelectedIndex() == 0; }},
      {"tap mode", [] { Input::SetTapMode(true); }, [] { return !Input::tapMode(); }},
      {"loudness", [] { SoundLevels::SetMuted(true); }, [] { return !SoundLevels::muted(); }},
      {"clips", [] { AudioClips::Register("sfx/pop", 0.3f); }, [] { return !AudioClips::Has("sfx/pop"); }},
      {"kiosk mode", [] { App::SetKioskMode(true); }, [] { return !App::kioskMode(); }},
      {"device's day", [] { LocalDate::Override(LocalDate{1999, 12, 31}); },
       [] { return !(LocalDate::Now() == LocalDate{1999, 12, 31}); }},
      {"review tickets", [] { ReviewService::SetTicketsAvailableForTests(true); },
       [] { return !ReviewService::StoreAvailable(); }},
      {"queued events", [] { AnalyticsInit::LogEvent("PlayDuckBoat"); },
       [] { return AnalyticsInit::PendingCount() == 0; }},
      {"composed pictures", [] { ComposedPictures::Register("boat", {}); },
       [] { return ComposedPictures::Find("boat") == nullptr; }},
      {"trace", [] {
         Trace::SetRecording(true);
         Log::SetConsoleEnabled(false);
         Log::Info("from the first run");
       },
       [] { return Trace::Events().empty(); }},
  };
  return states;
}

TEST(RunContextTest, WhatARunChangesIsGoneForTheNextRun) {
  for (const RunState& s : States()) {
    SCOPED_TRACE(s.what);
    {
      RunContext first;
      ASSERT_TRUE(s.untouched()) << "a fresh run finds it changed";
      s.change();
      EXPECT_FALSE(s.untouched()) << "the change did not take";
    }
    RunContext second;
    EXPECT_TRUE(s.untouched()) << "the next run still sees the first one's change";
  }
}

TEST(RunContextTest, AFreshRunDrawsTheSameNumbersAsTheOneBefore) {
  std::vector<double> first, second;
  {
    RunContext run;
    for (int i = 0; i < 3; ++i) first.push_back(Random::Value());
  }
  {
    RunContext run;
    for (int i = 0; i < 3; ++i) second.push_back(Random::Value());
  }
  EXPECT_EQ(first, second);
}

TEST(RunContextTest, ContextsNestAndAnEngineBelongsToItsOwn) {
  RunContext& outer = RunContext::Current();
  EXPECT_EQ(outer.engine(), nullptr);
  {
    RunContext inner;
    EXPECT_EQ(&RunContext::Current(), &inner);
    Engine engine;
    EXPECT_EQ(inner.engine(), &engine);
    EXPECT_EQ(&engine.context(), &inner);
    EXPECT_EQ(&engine.CreateObject("Boat").engine(), &engine);
    EXPECT_EQ(outer.engine(), nullptr);
  }
  EXPECT_EQ(&RunContext::Current(), &outer);
}

// A state's teardown may still ask for others of the same run: the newest goes first, the rest stay.
TEST(RunContextTest, StateMadeLaterGoesFirst) {
  static std::vector<std::string>* order = nullptr;
  std::vector<std::string> seen;
  order = &seen;
  struct Early {
    ~Early() { order->push_back("early"); }
  };
  struct Late {
    ~Late() {
      order->push_back("late");
      RunContext::Current().Get<Early>();  // still there
    }
  };
  {
    RunContext run;
    run.Get<Early>();
    run.Get<Late>();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"late", "early"}));
  order = nullptr;
}

}  // namespace
