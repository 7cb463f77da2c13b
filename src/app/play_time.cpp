// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/play_time.h"

#include <algorithm>
#include <limits>

#include "app/closing_script.h"
#include "app/game_end.h"
#include "app/play_record.h"
#include "app/wait_system.h"
#include "platform/services/device.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace Kinnoli {
namespace {
// Counts the seconds played on the current local day and leads to the good-night scene once the
// stored limit is used up. OnCreate restores the counts, and OnFrame adds to them and saves now
// and then. Bedtime is reached from OnGameEnd when a game finishes, or from OnFrame in the menu or
// after the grace time; bedtimeAsked_ keeps the two from both starting it. RollDay and Grant open
// play again.
constexpr int kLongestLimit = 24 * 60;
}  // namespace

int PlayTime::LimitMinutes() {
  const int stored = Prefs::GetInt(PlayTimeLimitKey, 0);
  return stored > 0 ? std::min(stored, kLongestLimit) : 0;
}

void PlayTime::SetLimitMinutes(int minutes) {
  if (std::find(kLimits.begin(), kLimits.end(), minutes) == kLimits.end()) {
    Log::Warning("PlayTime: " + std::to_string(minutes) + " minutes is not a limit on offer; it stays as it is.");
    return;
  }
  Prefs::SetInt(PlayTimeLimitKey, minutes);
  Prefs::Save();
}

int PlayTime::usedSeconds() const {
  constexpr double kMost = std::numeric_limits<int>::max();
  return used_ < kMost ? static_cast<int>(used_) : std::numeric_limits<int>::max();
}

PlayTime* PlayTime::Find() { return SceneObject::FindFirst<PlayTime>(); }

void PlayTime::ReadStored() {
  day_ = Prefs::GetString(PlayTimeDayKey, "");
  used_ = std::max(0, Prefs::GetInt(PlayTimeUsedKey, 0));
  granted_ = std::max(0, Prefs::GetInt(PlayTimeGrantedKey, 0));
  storedUsed_ = usedSeconds();
  upSince_ = -1;
  bedtimeAsked_ = false;
  recordPending_ = 0;
  dayWatch_ = {};  // another child's store may hold another day
  RollDay();
}

void PlayTime::OnCreate() {
  ReadStored();
  Ref<PlayTime> self = this;
  GameEnd::SetListener([self](float after) { return self && self->OnGameEnd(after); });
}

// The listener holds this component weakly and answers false once it is gone, so it is left in place:
// clearing it here could remove the listener of a newer run's play time.
void PlayTime::OnEnd() { StoreUsed(); }

bool PlayTime::timeUp() const {
  const int limit = LimitMinutes();
  // A grant moves the threshold: with a limit of 20 minutes and 1250 seconds already granted, time
  // is up at 1200 + 1250 = 2450 seconds.
  return limit > 0 && used_ >= limit * 60.0 + granted_;
}

bool PlayTime::RollDay() {
  // Formatting the day every frame was a twelfth of a headless game's work; it changes only at midnight.
  if (!dayWatch_.Due()) return false;
  today_ = dayWatch_.Read();
  const std::string today = today_.Format("yyyy-MM-dd");
  if (today == day_) return false;
  const bool first = day_.empty();
  day_ = today;
  used_ = 0;
  granted_ = 0;
  upSince_ = -1;
  Prefs::SetString(PlayTimeDayKey, day_);
  Prefs::SetInt(PlayTimeGrantedKey, 0);
  StoreUsed();
  if (first) return false;
  Log::Info("PlayTime: a new day, " + day_);
  return true;
}

void PlayTime::FlushRecord() {
  const int whole = static_cast<int>(recordPending_);
  if (whole <= 0) return;
  PlayRecord::AddSeconds(recordDay_, recordGame_, whole);
  recordPending_ -= whole;
  PlayRecord::Save(recordDay_);
}

void PlayTime::StoreUsed() {
  FlushRecord();
  if (usedSeconds() == storedUsed_) return;
  storedUsed_ = usedSeconds();
  Prefs::SetInt(PlayTimeUsedKey, storedUsed_);
  Prefs::Save();
}

void PlayTime::OnFrame() {
  const bool morning = RollDay();
  const ActiveScene scene = SceneLoader::Active();
  if (scene.name == GoodNightScene) {
    bedtimeAsked_ = false;
    if (morning) SceneLoader::Load(kMenuScene);  // a new day opens the games again
    return;
  }
  used_ += Clock::frameDelta();
  // The week page's records: whole seconds per game, on the local day they were played.
  const LocalDate& today = today_;
  const std::string game = scene.buildIndex == kMenuScene ? PlayRecord::kMenu : PlayRecord::Game();
  if (!(today == recordDay_) || game != recordGame_) {
    FlushRecord();
    if (!(today == recordDay_)) recordPending_ = 0;
    recordDay_ = today;
    recordGame_ = game;
  }
  recordPending_ += Clock::frameDelta();
  if (used_ - storedUsed_ >= storeEverySeconds) StoreUsed();
  if (!timeUp()) {
    upSince_ = -1;
    return;
  }
  const bool inMenu = scene.buildIndex == kMenuScene;
  if (upSince_ < 0) {
    upSince_ = Clock::gameTime();
    StoreUsed();
    Log::Info("PlayTime: today's " + std::to_string(LimitMinutes()) + " minutes are up" +
              (inMenu ? "" : "; the game runs on to its end"));
  }
  if (bedtimeAsked_) return;
  // The menu starts no new game now; a scene that never ends gets a while, then good night all the same.
  if (inMenu || Clock::gameTime() - upSince_ >= graceSeconds) Bedtime(0);
}

bool PlayTime::OnGameEnd(float after) {
  if (!timeUp()) return false;
  if (!bedtimeAsked_) Bedtime(after);
  return true;
}

void PlayTime::Bedtime(float after) {
  bedtimeAsked_ = true;
  auto goToBed = [] {
    Log::Info("PlayTime: good night");
    ClosingScript::EndGames();
    SceneLoader::Load(GoodNightScene);
  };
  if (after > 0) WaitSystem::Wait(this, after, goToBed);
  else goToBed();
}

void PlayTime::Grant() {
  // Takes all the play so far as granted, which replaces an earlier grant instead of adding to it.
  granted_ = usedSeconds();
  upSince_ = -1;
  Prefs::SetInt(PlayTimeGrantedKey, granted_);
  StoreUsed();
  Prefs::Save();
  Log::Info("PlayTime: a grown-up said yes; " + std::to_string(LimitMinutes()) + " more minutes today");
}

}  // namespace Kinnoli
