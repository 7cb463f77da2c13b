// SPDX-License-Identifier: GPL-3.0-or-later
// The chosen child's daily summary for the parents' week page: seconds played per game per day and
// stickers per day, kept kDays days, in the child's folder beside its preferences (records.txt).
// Nothing of it leaves the device.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/services/device.h"
#include "platform/services/prefs.h"

namespace Kinnoli {

class PlayRecord {
 public:
  static constexpr int kDays = 56;  ///< eight weeks
  static constexpr const char* kMenu = "Menu";  ///< time in the menu: played, but no game's

  /// The chosen child's records (Profiles), or the run's own in-memory ones where there are no profiles.
  static PreferenceStore& Store();
  /// The game being played (a menu entry's name); the menu's time counts as kMenu.
  static void SetGame(const std::string& entry);
  static const std::string& Game();
  static void AddSeconds(const LocalDate& day, const std::string& game, int seconds);
  static void AddSticker(const LocalDate& day);
  /// Drops the days more than kDays before `today`, then saves.
  static void Save(const LocalDate& today);

  static int Seconds(const PreferenceStore& records, const LocalDate& day, const std::string& game);
  static int Stickers(const PreferenceStore& records, const LocalDate& day);

  /// Whole days since 1970-01-01 and back (proleptic Gregorian calendar).
  static long DayNumber(const LocalDate& day);
  static LocalDate FromDayNumber(long days);
};

/// What the week page shows: bars oldest first, the games played most, the stickers of the span.
struct WeekSummary {
  std::vector<LocalDate> starts;  ///< each bar's first day (7 days, or 4 weeks of 7 days ending today)
  std::vector<int> minutes;       ///< each bar's minutes, menu time included
  int limitMinutes = 0;           ///< the daily limit's line (7-day view with a limit only), else 0
  std::vector<std::pair<std::string, int>> topGames;  ///< up to kTopGames, most minutes first; no menu
  int stickers = 0;
  int mostMinutes = 0;            ///< the tallest bar or the limit, whichever is higher: the chart's top
  static constexpr int kTopGames = 4;
};

/// The 7 days up to `today`, or with `fourWeeks` the 4 weeks up to it; `limitMinutes` 0 = none.
WeekSummary Summarize(const PreferenceStore& records, const LocalDate& today, bool fourWeeks, int limitMinutes);

}  // namespace Kinnoli
