// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/play_record.h"

#include <algorithm>
#include <map>

#include "platform/core/context.h"
#include "platform/services/profiles.h"

namespace Kinnoli {
namespace {

constexpr const char* kStickers = "*stickers";  // not a menu entry's name: entries are letters only

struct RecordInUse {
  PreferenceStore builtIn;
  std::string game = PlayRecord::kMenu;
  RecordInUse() { builtIn.SetTraced(false); }
};

// The day fills the first ten characters and the slash is the eleventh, as in "2024-03-05/Menu".
// Save and Summarize cut keys at these positions, so the layout cannot change here alone.
std::string Key(const LocalDate& day, const std::string& what) { return day.Format("yyyy-MM-dd") + "/" + what; }

}  // namespace

PreferenceStore& PlayRecord::Store() {
  if (Profiles* profiles = Profiles::Current()) return profiles->recordStore();
  return RunContext::Current().Get<RecordInUse>().builtIn;
}

void PlayRecord::SetGame(const std::string& entry) {
  RunContext::Current().Get<RecordInUse>().game = entry.empty() ? kMenu : entry;
}
const std::string& PlayRecord::Game() { return RunContext::Current().Get<RecordInUse>().game; }

void PlayRecord::AddSeconds(const LocalDate& day, const std::string& game, int seconds) {
  if (seconds <= 0) return;
  PreferenceStore& store = Store();
  const std::string key = Key(day, game);
  store.SetInt(key, store.GetInt(key) + seconds);
}

void PlayRecord::AddSticker(const LocalDate& day) {
  PreferenceStore& store = Store();
  const std::string key = Key(day, kStickers);
  store.SetInt(key, store.GetInt(key) + 1);
}

void PlayRecord::Save(const LocalDate& today) {
  PreferenceStore& store = Store();
  // Today is itself one of the kDays days, hence the + 1: on 2024-03-01 the oldest day kept is
  // 2024-01-06.
  const std::string oldest = FromDayNumber(DayNumber(today) - kDays + 1).Format("yyyy-MM-dd");
  for (const std::string& key : store.Keys())
    if (key.substr(0, 10) < oldest) store.DeleteKey(key);  // the keys start with the day, sortable
  store.Save();
}

int PlayRecord::Seconds(const PreferenceStore& records, const LocalDate& day, const std::string& game) {
  return std::max(0, records.GetInt(Key(day, game)));
}

int PlayRecord::Stickers(const PreferenceStore& records, const LocalDate& day) {
  return std::max(0, records.GetInt(Key(day, kStickers)));
}

// Howard Hinnant's days-from-civil, for the years a device may claim.
long PlayRecord::DayNumber(const LocalDate& d) {
  // Years run from March here, so a leap day comes last in its year, and January and February
  // count to the year before.
  const long y = d.year - (d.month <= 2 ? 1 : 0);
  // Integer division truncates towards zero, so a negative y is shifted first to round down: -1
  // gives era -1, not 0.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // Days since 1 March: 1 April gives (153 * 1 + 2) / 5 + 1 - 1 = 31.
  const long doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The subtraction makes 1970-01-01 day 0: era 4 and doe 135080 give 584388 + 135080 - 719468 =
  // 0.
  return era * 146097 + doe - 719468;
}

LocalDate PlayRecord::FromDayNumber(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March as 0, so 10 and 11 are January and February; the next line moves
  // those two into the following calendar year.
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

WeekSummary Summarize(const PreferenceStore& records, const LocalDate& today, bool fourWeeks, int limitMinutes) {
  WeekSummary out;
  const int bars = fourWeeks ? 4 : 7, daysPerBar = fourWeeks ? 7 : 1;
  const long last = PlayRecord::DayNumber(today), first = last - bars * daysPerBar + 1;
  const std::string from = PlayRecord::FromDayNumber(first).Format("yyyy-MM-dd");
  const std::string to = today.Format("yyyy-MM-dd");
  std::vector<int> seconds(static_cast<size_t>(bars), 0);
  std::map<std::string, int> games;
  for (const std::string& key : records.Keys()) {
    const std::string day = key.substr(0, 10);
    // Year-first text compares in date order. The length test must come before key[10] is read; 12
    // characters is the shortest key with a name after the slash.
    if (day < from || day > to || key.size() < 12 || key[10] != '/') continue;
    const std::string what = key.substr(11);
    const int value = std::max(0, records.GetInt(key));
    // Sticker values are counts, so they must leave the loop before values are added up as
    // seconds.
    if (what == kStickers) {
      out.stickers += value;
      continue;
    }
    const LocalDate date{std::stoi(day.substr(0, 4)), std::stoi(day.substr(5, 2)), std::stoi(day.substr(8, 2))};
    // In the four-week view a day 13 days after the first lands in bar 13 / 7 = 1.
    const long bar = (PlayRecord::DayNumber(date) - first) / daysPerBar;
    if (bar < 0 || bar >= bars) continue;
    seconds[static_cast<size_t>(bar)] += value;
    if (what != PlayRecord::kMenu) games[what] += value;
  }
  for (int b = 0; b < bars; ++b) {
    out.starts.push_back(PlayRecord::FromDayNumber(first + static_cast<long>(b) * daysPerBar));
    // Rounds to the nearest minute: 89 seconds give 1, 90 give 2.
    out.minutes.push_back((seconds[static_cast<size_t>(b)] + 30) / 60);
  }
  // A game under 30 seconds rounds to 0 and is left out. The map goes by name, so the stable sort
  // leaves games with equal minutes in name order.
  for (const auto& [game, s] : games)
    if ((s + 30) / 60 > 0) out.topGames.emplace_back(game, (s + 30) / 60);
  std::stable_sort(out.topGames.begin(), out.topGames.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  if (out.topGames.size() > static_cast<size_t>(WeekSummary::kTopGames))
    out.topGames.resize(static_cast<size_t>(WeekSummary::kTopGames));
  out.limitMinutes = fourWeeks ? 0 : std::max(0, limitMinutes);
  // There are 4 or 7 bars, so minutes is not empty and the largest element exists.
  out.mostMinutes = std::max(out.limitMinutes, *std::max_element(out.minutes.begin(), out.minutes.end()));
  return out;
}

}  // namespace Kinnoli
