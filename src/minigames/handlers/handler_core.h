// SPDX-License-Identifier: GPL-3.0-or-later
// What every persistent win handler shares: the count, the steps of a point scheduled on the handler,
// the next scene of the game, the celebration and the egg. Each game's handler adds its table of counts.
#pragma once
#include <functional>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace Kinnoli {

/// The praise voice: "Great(Clone)" says one of its praise clips. Without it (or its voice), logs the
/// error "<handler>: 'Great(Clone)' with its voice not found; <consequence>." (nothing without a
/// consequence) and returns false.
bool PlayPraiseVoice(const char* handlerName, const char* consequence);

/// Where a game's celebration differs from the plain one.
struct Celebration {
  bool confettiFirst = false;  ///< the confetti before the praise voice
  bool passOverMissing = false;  ///< a missing voice or confetti is passed over, not the end of it
  const char* winLine = "WIN";   ///< the information line it ends with
};

/// The celebration: praise voice through "Great(Clone)", the confetti's particles, "WIN" (in the order and
/// words of `how`). A missing voice or confetti object is logged and stops it there.
void PlayCelebration(const Ref<SceneObject>& confetti, const char* handlerName, const Celebration& how = {});

/// True when `count` closes a scene of `perScene` pieces before the game's `last` count.
bool EndsScene(int count, int perScene, int last);

/// A win handler that the menu makes from a template and keeps across the game's scenes.
class PersistentWinHandler : public Component {
 public:
  Ref<SceneObject> Win;         ///< confetti, part of the template
  Ref<SceneObject> PecahTelur;  ///< the egg, part of the template; inactive until shown

  /// Takes WinPrefab: the handler's own root, when it is tagged "WinPrefab" (none for an untagged one).
  void OnBegin() override;
  /// One placed piece: counts it, starts the new count's steps, then logs "Poin = N".
  void AddPoints();
  int points() const { return currentPoints; }
  /// Waits `seconds` of game time, then celebrates. Nothing starts it; scenes may.
  Routine BeforeWin(float seconds);

 protected:
  explicit PersistentWinHandler(const char* handlerName, Celebration celebration = {})
      : name_(handlerName), celebration_(celebration) {}

  /// The game's table: starts the steps of the count just reached (`currentPoints`).
  virtual void UpdatePoint() = 0;
  /// Runs `step` `delay` real seconds from now, on this handler; dropped if the handler goes first.
  void After(float delay, std::function<void()> step);
  /// Celebration at `confettiAt`, egg at `eggAt`, both in real seconds from now.
  void ScheduleFinale(float confettiAt, float eggAt);
  /// Loads a scene drawn from first..last (inclusive) and keeps WinPrefab across the load.
  void LoadRandomScene(int first, int last);
  /// The celebration, as the constructor's `celebration` says.
  void WinConfetti();
  void ShowEgg();
  /// The object `name` of the current scene; when it is missing, logs an error that `consequence`
  /// ("the boat cannot sail off") and returns nullptr.
  SceneObject* FindForStep(const char* name, const char* consequence) const;
  /// Tweens the world x of `group` to -20 over `seconds`, smooth: a boat sails off to the left.
  void SailOff(const char* group, float seconds) const;

  int currentPoints = 0;
  Ref<SceneObject> WinPrefab;

 private:
  const char* name_;
  Celebration celebration_;
};

/// A persistent handler whose scenes end with their boat sailing off to the left.
class SailingWinHandler : public PersistentWinHandler {
 public:
  float FloatTime = 2;  ///< seconds the boat takes to sail off

 protected:
  SailingWinHandler(const char* handlerName, const char* boatGroup)
      : PersistentWinHandler(handlerName), boatGroup_(boatGroup) {}
  /// The scene's boat group sails off over FloatTime.
  void BoatMoveAway() const { SailOff(boatGroup_, FloatTime); }

 private:
  const char* boatGroup_;
};

}  // namespace Kinnoli
