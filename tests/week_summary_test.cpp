// SPDX-License-Identifier: GPL-3.0-or-later
// The parents' week page from a made-up month of one child's records: the bars, a day without play, a
// session across midnight, the limit's line, the four-week view, what is kept, and two children apart.
#include "app/play_record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/services/profiles.h"

namespace Kinnoli {
namespace {

// Fills a store with known seconds of play for each day and game, has Summarize turn it into a
// page as of a fixed today, and compares the figures with sums done by hand. The date is passed
// in, so the results do not depend on the clock. WeekSummaryTest writes the store's keys itself,
// while PlayRecordFileTest goes through PlayRecord and Profiles and reads the figures back from a
// folder on disk.
constexpr LocalDate kToday{2027, 1, 5};

LocalDate Day(int year, int month, int day) { return {year, month, day}; }

class WeekSummaryTest : public ::testing::Test {
 protected:
  WeekSummaryTest() {
    records.SetTraced(false);
    // The console switch is static and outlives the fixture, so the destructor turns it on again
    // for the next test.
    Log::SetConsoleEnabled(false);
    // December: twenty minutes of duck boats a day, a sticker on the 29th.
    for (int d = 6; d <= 29; ++d) Play(Day(2026, 12, d), "PlayDuckBoat", 20 * 60);
    Sticker(Day(2026, 12, 29));
    // The last week, day by day.
    Play(Day(2026, 12, 30), "PlayDuckBoat", 10 * 60);
    Play(Day(2026, 12, 30), PlayRecord::kMenu, 60);
    Play(Day(2026, 12, 31), "PlayDuckBoat", 25 * 60);  // 23:35 to midnight...
    Sticker(Day(2026, 12, 31));
    Play(Day(2027, 1, 1), "PlayDuckBoat", 20 * 60);    // ...and on to 00:20
    // Zero seconds still leave an entry for this day; it must add nothing to the puzzle's 12
    // minutes of 5 January.
    Play(Day(2027, 1, 1), "PlayPuzzle", 0);
    // 2 January: no play at all.
    Play(Day(2027, 1, 3), "PlayDuckBoat", 29);  // under half a minute
    Play(Day(2027, 1, 4), "PlayCardMatchAnimal", 40 * 60);
    Play(Day(2027, 1, 4), "PlayDuckBoat", 5 * 60);
    Play(Day(2027, 1, 5), "PlayPuzzle", 12 * 60);
    Sticker(kToday);
    Sticker(kToday);
  }
  ~WeekSummaryTest() override { Log::SetConsoleEnabled(true); }

  // Adds to the day's entry instead of replacing it. A key looks like "2026-12-30/PlayDuckBoat"
  // and holds seconds, so 10 minutes are stored as 600.
  void Play(const LocalDate& day, const std::string& game, int seconds) {
    records.SetInt(day.Format("yyyy-MM-dd") + "/" + game,
                   records.GetInt(day.Format("yyyy-MM-dd") + "/" + game) + seconds);
  }
  // The count shares the day's prefix with the games, so the summary has to keep it out of the
  // minutes and the tiles.
  void Sticker(const LocalDate& day) {
    const std::string key = day.Format("yyyy-MM-dd") + "/*stickers";
    records.SetInt(key, records.GetInt(key) + 1);
  }

  PreferenceStore records;
};

TEST_F(WeekSummaryTest, TheSevenDaysShowEachDaysMinutesTheGamesPlayedMostAndTheWeeksStickers) {
  const WeekSummary week = Summarize(records, kToday, false, 20);
  ASSERT_EQ(week.starts.size(), 7u);
  EXPECT_EQ(week.starts.front(), Day(2026, 12, 30));
  EXPECT_EQ(week.starts.back(), kToday);
  // 30 Dec counts the minute in the menu; 31 Dec and 1 Jan split the session at midnight; 2 Jan has no
  // play; 3 Jan's 29 seconds round to no minute.
  EXPECT_EQ(week.minutes, (std::vector<int>{11, 25, 20, 0, 0, 45, 12}));
  using Game = std::pair<std::string, int>;
  // The duck boats come to 600 + 1500 + 1200 + 29 + 300 = 3629 seconds, shown as 60 minutes.
  EXPECT_EQ(week.topGames, (std::vector<Game>{{"PlayDuckBoat", 60}, {"PlayCardMatchAnimal", 40}, {"PlayPuzzle", 12}}))
      << "the menu is no game, and a game of no minutes is no tile";
  EXPECT_EQ(week.stickers, 3) << "the 29th's sticker is last week's";
  EXPECT_EQ(week.limitMinutes, 20);
  EXPECT_EQ(week.mostMinutes, 45);
}

TEST_F(WeekSummaryTest, TheLimitLineIsDrawnOnlyWhereOneIsSetAndCanTopTheChart) {
  struct Case {
    bool fourWeeks;
    int limit;
    int line, top;
  };
  // The tallest day has 45 minutes, so a limit of 60 raises the top to 60, while 0 and -5 both
  // mean no line. The four-week view ignores the same 60, and its tallest week sets the top.
  for (const Case& c : {Case{false, 0, 0, 45}, Case{false, 60, 60, 60}, Case{false, -5, 0, 45}, Case{true, 60, 0, 140}}) {
    SCOPED_TRACE(std::to_string(c.fourWeeks) + " " + std::to_string(c.limit));
    const WeekSummary s = Summarize(records, kToday, c.fourWeeks, c.limit);
    EXPECT_EQ(s.limitMinutes, c.line);
    EXPECT_EQ(s.mostMinutes, c.top);
  }
}

TEST_F(WeekSummaryTest, TheFourWeeksAddUpWholeWeeksEndingToday) {
  const WeekSummary month = Summarize(records, kToday, true, 0);
  ASSERT_EQ(month.starts.size(), 4u);
  // The weeks start on 9, 16, 23 and 30 December, so play on 6 to 8 December falls outside.
  EXPECT_EQ(month.starts.front(), Day(2026, 12, 9));
  EXPECT_EQ(month.starts.back(), Day(2026, 12, 30));
  // A full December week is 7 * 20 = 140 minutes; the last one is 11 + 25 + 20 + 45 + 12 = 113.
  EXPECT_EQ(month.minutes, (std::vector<int>{140, 140, 140, 113}));
  EXPECT_EQ(month.stickers, 4);
  ASSERT_FALSE(month.topGames.empty());
  EXPECT_EQ(month.topGames.front(), (std::pair<std::string, int>{"PlayDuckBoat", 21 * 20 + 60}));
}

TEST_F(WeekSummaryTest, AnEmptyRecordIsAWeekOfZeroes) {
  PreferenceStore none;
  const WeekSummary s = Summarize(none, kToday, false, 0);
  EXPECT_EQ(s.minutes, std::vector<int>(7, 0));
  EXPECT_TRUE(s.topGames.empty());
  EXPECT_EQ(s.stickers, 0);
  EXPECT_EQ(s.mostMinutes, 0);
}

TEST(PlayRecordTest, DaysCountAcrossMonthsYearsAndLeapDays) {
  struct Case {
    LocalDate a, b;
    long apart;
  };
  // From 1970 to 2000 there are 30 * 365 = 10950 days plus 7 leap days, 1972 to 1996.
  for (const Case& c : {Case{{2026, 12, 31}, {2027, 1, 1}, 1}, Case{{2028, 2, 28}, {2028, 3, 1}, 2},
                        Case{{2027, 2, 28}, {2027, 3, 1}, 1}, Case{{1970, 1, 1}, {2000, 1, 1}, 10957}}) {
    EXPECT_EQ(PlayRecord::DayNumber(c.b) - PlayRecord::DayNumber(c.a), c.apart) << c.a.Format("yyyy-MM-dd");
    EXPECT_EQ(PlayRecord::FromDayNumber(PlayRecord::DayNumber(c.b)), c.b);
  }
}

class PlayRecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/kinnoli-records-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    Log::SetConsoleEnabled(false);
  }
  // Runs even when an assertion ends the test early, so no shared pointer to a destroyed Profiles
  // reaches the next test.
  void TearDown() override {
    Profiles::Use(nullptr);
    Prefs::Use(nullptr);
    Log::SetConsoleEnabled(true);
    std::filesystem::remove_all(dir_);
  }
  RunContext context_;
  std::filesystem::path dir_;
};

// The first Profiles is destroyed with the inner block, so the second one has to find both
// children's records on disk.
TEST_F(PlayRecordFileTest, EachChildsWeekIsItsOwnAndEightWeeksAreKept) {
  {
    Profiles p(dir_, nullptr);
    std::string why;
    ASSERT_TRUE(p.Open(why)) << why;
    Profiles::Use(&p);
    ASSERT_TRUE(p.Choose(1));
    const int second = p.Add(2, "");
    PlayRecord::AddSeconds(Day(2026, 11, 10), "PlayDuckBoat", 600);  // 56 days before today: dropped
    PlayRecord::AddSeconds(Day(2026, 11, 11), "PlayDuckBoat", 600);  // the 56th day, today included: kept
    PlayRecord::AddSeconds(kToday, "PlayDuckBoat", 600);
    PlayRecord::Save(kToday);
    ASSERT_TRUE(p.Choose(second));
    PlayRecord::AddSeconds(kToday, "PlayPuzzle", 300);
    PlayRecord::AddSticker(kToday);
    PlayRecord::Save(kToday);
    Profiles::Use(nullptr);
  }
  Profiles p(dir_, nullptr);
  std::string why;
  ASSERT_TRUE(p.Open(why));
  ASSERT_TRUE(p.Choose(1));
  const WeekSummary first = Summarize(p.recordStore(), kToday, false, 0);
  EXPECT_EQ(first.minutes.back(), 10);
  EXPECT_EQ(first.stickers, 0);
  EXPECT_EQ(PlayRecord::Seconds(p.recordStore(), Day(2026, 11, 10), "PlayDuckBoat"), 0);
  EXPECT_EQ(PlayRecord::Seconds(p.recordStore(), Day(2026, 11, 11), "PlayDuckBoat"), 600);
  // The id held in the inner block is out of scope here; the child added last is taken from the
  // end of the list.
  ASSERT_TRUE(p.Choose(p.children().back().id));
  const WeekSummary second = Summarize(p.recordStore(), kToday, false, 0);
  EXPECT_EQ(second.minutes.back(), 5);
  EXPECT_EQ(second.stickers, 1);
  ASSERT_EQ(second.topGames.size(), 1u);
  EXPECT_EQ(second.topGames[0].first, "PlayPuzzle");
}

}  // namespace
}  // namespace Kinnoli
