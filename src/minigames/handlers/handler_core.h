// What every persistent win handler shares: the count, the steps of a point scheduled on the handler,
// the next scene of the game, the celebration and the egg. Each game's handler adds its table of counts.
#pragma once
#include <functional>

#include "platform/object.h"
#include "platform/routine.h"

namespace Kinnoli {

/// The celebration: praise voice through "Great(Clone)", confetti, "WIN". A missing voice stops it there.
void PlayCelebration(const Ref<SceneObject>& confetti, const char* handlerName);

/// True when `count` closes a scene of `perScene` pieces before the game's `last` count.
bool EndsScene(int count, int perScene, int last);

/// A win handler that the menu makes from a template and keeps across the game's scenes.
class PersistentWinHandler : public Component {
 public:
  Ref<SceneObject> Win;         ///< confetti, part of the template
  Ref<SceneObject> PecahTelur;  ///< the egg, part of the template; inactive until shown

  /// Finds WinPrefab: the first object tagged "WinPrefab", the handler's own root.
  void OnBegin() override;
  /// One placed piece: counts it, starts the new count's steps, then logs "Poin = N".
  void AddPoints();
  int points() const { return currentPoints; }
  /// Waits `seconds` of game time, then celebrates. Nothing starts it; scenes may.
  Routine BeforeWin(float seconds);

 protected:
  explicit PersistentWinHandler(const char* handlerName) : name_(handlerName) {}

  /// The game's table: starts the steps of the count just reached (`currentPoints`).
  virtual void UpdatePoint() = 0;
  /// Runs `step` `delay` real seconds from now, on this handler; dropped if the handler goes first.
  void After(float delay, std::function<void()> step);
  /// Celebration at `confettiAt`, egg at `eggAt`, both in real seconds from now.
  void ScheduleFinale(float confettiAt, float eggAt);
  /// Loads a scene drawn from first..last (inclusive) and keeps WinPrefab across the load.
  void LoadRandomScene(int first, int last);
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
};

}  // namespace Kinnoli
