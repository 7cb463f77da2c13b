// SPDX-License-Identifier: GPL-3.0-or-later
// The daily play-time limit: counts game time played today, and when the limit is reached lets the game
// being played run on to its end before the calm good-night scene. A grown-up's pass, or the next day,
// opens new games again.
#pragma once
#include <array>
#include <string>

#include "platform/core/object.h"
#include "platform/services/device.h"

namespace Kinnoli {

/// On the persistent "ParentsCorner" object: one per run.
class PlayTime : public Component {
 public:
  static constexpr const char* PlayTimeLimitKey = "PlayTimeLimit";      ///< int minutes per day, 0 = off
  static constexpr const char* PlayTimeDayKey = "PlayTimeDay";          ///< text "yyyy-MM-dd" the counts are for
  static constexpr const char* PlayTimeUsedKey = "PlayTimeUsed";        ///< int seconds played that day
  static constexpr const char* PlayTimeGrantedKey = "PlayTimeGranted";  ///< int seconds a grown-up let go that day
  static constexpr const char* GoodNightScene = "GoodNight";
  static constexpr int kMenuScene = 1;
  /// The limits the parents' corner offers, minutes per day (0 = no limit).
  static constexpr std::array<int, 5> kLimits = {0, 10, 20, 30, 60};

  /// A scene with no end of its own (a gallery) still says good night this long after the limit.
  float graceSeconds = 300;
  /// Played time is stored at least this often, so a restart loses little of it.
  float storeEverySeconds = 10;

  /// The stored limit in minutes; 0 when off (or stored as zero, negative or not a number).
  static int LimitMinutes();
  /// Stores one of kLimits and saves; other values are refused with a warning.
  static void SetLimitMinutes(int minutes);
  /// The run's play-time object, or nullptr before the first scene.
  static PlayTime* Find();

  /// Reads today's counts (a stored day other than today starts afresh) and listens for game ends.
  void OnCreate() override;
  /// Counts the frame (not in the good-night scene), follows the day, and leads to bed when it is time.
  void OnFrame() override;
  /// Stores the count.
  void OnEnd() override;
  /// Reads the counts of the chosen child again (after a switch of child).
  void ReadStored();

  /// Whole seconds played today (held at the largest int: a count read as huge must not wrap round).
  int usedSeconds() const;
  /// True while a limit is set and today's play has reached it (less what a grown-up let go).
  bool timeUp() const;
  /// A grown-up passed the check: play may go on for another full limit today.
  void Grant();

 private:
  bool OnGameEnd(float after);
  void Bedtime(float after);
  /// Starts the counts afresh when the local day is not the one they are for; true when a day ended.
  bool RollDay();
  void StoreUsed();
  /// Hands the whole seconds counted since the last time to the child's daily records.
  void FlushRecord();

  std::string day_;
  LocalDayWatch dayWatch_;
  LocalDate today_;  // the day dayWatch_ last read
  double used_ = 0;
  int granted_ = 0;
  int storedUsed_ = -1;
  double upSince_ = -1;  // game time the limit was reached, -1 while it is not
  bool bedtimeAsked_ = false;
  LocalDate recordDay_;
  std::string recordGame_;
  double recordPending_ = 0;
};

}  // namespace Kinnoli
