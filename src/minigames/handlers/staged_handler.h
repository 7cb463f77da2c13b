// SPDX-License-Identifier: GPL-3.0-or-later
// The core of the win handlers that live inside their scene and stage it (mom and baby, tractor, fruit
// basket, toys pick, and the like). A game's handler derives from StagedHandler and gives two tables:
//
//   Opening()      the steps run when the scene starts (the first batch comes in);
//   Row(count)     the steps of a new count, in table order.
//
// A step runs either at once, inside AddPoints, or after a delay in real seconds counted from the point
// (WaitSystem, the handler as host, never chained). An at-once step may stop the rest of its row by
// returning false: that is how a missing star image stops the count's later steps. Delayed steps of
// earlier points keep running; a new point never cancels them.
//
//   std::vector<Staged::Step> WinFoo::Row(int count) {
//     if (count == 5) return {Star(1), Staged::After(2, [this] { BasketGone(); }),
//                             Staged::After(3, [this] { WinConfetti(); })};
//     return {};
//   }
//
// A game with a class-level `WinOrder` (a `static inline int`) recomputes it in AfterRow. Helpers for the
// steps themselves (fire a trigger on an object or its children, enable a collider, colour a star) are
// below. Alongside: StageClips (minigames/stage_clips.h) makes the triggers move things in the scene, and
// Scenes::AddStagedParts (scenes/staged_scene.h) gives a scene the confetti, egg, stars and close button.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace Kinnoli {

namespace Staged {

/// The colour of a won progress star.
inline constexpr Color kStarYellow{1, 0.92156863f, 0.015686275f, 1};
/// Delay of a step that runs at once, inside AddPoints.
inline constexpr float kAtOnce = -1;

struct Step {
  float delay = kAtOnce;      ///< real seconds from the point (or the scene start); kAtOnce = now
  std::function<bool()> run;  ///< at once: false stops the rest of the row; delayed: result unused
};

/// A step after `seconds` of real time (0 = right after the current step, never inside it).
Step After(float seconds, std::function<void()> action);
/// A step at once that never stops its row.
Step Now(std::function<void()> action);
/// A step at once that may stop its row (returns false).
Step NowOr(std::function<bool()> action);

}  // namespace Staged

class StagedHandler : public Component {
 public:
  Ref<SceneObject> Win;         ///< confetti (a handler without confetti leaves it unset)
  Ref<SceneObject> PecahTelur;  ///< the egg, inactive until shown

  void OnBegin() override;
  /// One point: count it, run its row, recompute what the game recomputes, log "Poin = n".
  void AddPoints();
  int points() const { return currentPoints; }
  /// Waits `seconds` of game time, then celebrates. Nothing calls it; scenes may.
  Routine BeforeWin(float seconds);

  // Shared steps.
  /// Praise voice on "Great(Clone)", confetti of `Win`, "WIN".
  void WinConfetti();
  /// The praise voice alone (a game without confetti).
  void PlayPraise();
  void ShowEgg();
  /// Colours "Star<n>" yellow; false (and an error logged) when there is no such star image.
  bool ColourStar(int n);

 protected:
  /// `name` prefixes the handler's log lines; `logFirst` writes "Poin = n" before the row instead of after.
  explicit StagedHandler(const char* name, bool logFirst = false) : name_(name), logFirst_(logFirst) {}
  virtual std::vector<Staged::Step> Opening() { return {}; }
  virtual std::vector<Staged::Step> Row(int count) = 0;
  /// After the row, before the log line: recompute a `WinOrder`.
  virtual void AfterRow(int /*count*/) {}
  /// Runs steps in order: at-once ones now, delayed ones scheduled; stops at an at-once step returning false.
  void Stage(const std::vector<Staged::Step>& steps);
  /// The at-once step that colours "Star<n>" and stops the row when that star is missing.
  Staged::Step Star(int n) {
    return Staged::NowOr([this, n] { return ColourStar(n); });
  }

  /// Fires `trigger` on the animation controller of `o` or its children; false (logged) when there is none.
  bool Fire(const Ref<SceneObject>& o, const std::string& trigger, const char* what);
  /// Enables the box collider of `o` or its children (so the piece can be picked up); false when none.
  bool EnableCollider(const Ref<SceneObject>& o, const char* what);
  /// Sets the sorting order of the first sprite of `o` or its children; false when none.
  bool SetSpriteOrder(const Ref<SceneObject>& o, int order, const char* what);
  /// A piece coming into play: `trigger` on it, its sprite at `order`, its collider on; stops at the
  /// first missing part (logged), false then.
  bool BringIntoPlay(const Ref<SceneObject>& o, const std::string& trigger, int order, const char* what);
  /// Adds `dy` to the local y of `o` at once (holes rising into view); false when unset.
  bool ShiftY(const Ref<SceneObject>& o, float dy, const char* what);

  const char* name() const { return name_; }
  int currentPoints = 0;

 private:
  bool Missing(const char* what);
  const char* name_;
  bool logFirst_;
};

}  // namespace Kinnoli
