// SPDX-License-Identifier: GPL-3.0-or-later
// What the animation clips of a staged scene do: a named trigger moves or scales its object (or others).
// Staged games fire triggers ("JumpIn", "HarvestGrowing", "KidsMoveOut"); a StageClips on the same object
// as the animation controller turns each trigger into real moves, so a mother that has jumped in is
// really at her place and a drop test against her sees it. Scene builders fill it:
//
//   mom.Add<StageClips>()->On("JumpIn", StageClips::Move::To(spot, 1.0f))
//                         .On("JumpOut", StageClips::Move::By({11, 0, 0}, 1.2f, Ease::Accelerate));
#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/tween.h"

namespace Kinnoli {

class StageClips : public Component {
 public:
  struct Move {
    enum class Kind { LocalMoveTo, LocalMoveBy, ScaleTo } kind = Kind::LocalMoveTo;
    Vec3 value{};              ///< target, offset or scale
    std::optional<Vec3> from;  ///< LocalMoveTo/ScaleTo: jump here first
    float duration = 0.6f;
    Ease ease = Ease::Smooth;
    float delay = 0;          ///< game seconds after the trigger
    Ref<SceneObject> object;  ///< what it moves; unset = the clip's own object (a cart's load, say)

    static Move To(Vec3 target, float seconds, Ease ease = Ease::Smooth) {
      return {Kind::LocalMoveTo, target, {}, seconds, ease, 0, {}};
    }
    static Move By(Vec3 offset, float seconds, Ease ease = Ease::Smooth) {
      return {Kind::LocalMoveBy, offset, {}, seconds, ease, 0, {}};
    }
    static Move Scale(Vec3 target, float seconds, Ease ease = Ease::Smooth, std::optional<Vec3> from = {}) {
      return {Kind::ScaleTo, target, from, seconds, ease, 0, {}};
    }
    /// The same move acting on `other` instead of the clip's own object.
    Move On(SceneObject& other) const {
      Move m = *this;
      m.object = &other;
      return m;
    }
  };
  /// Trigger name -> its moves; several moves of one trigger run side by side.
  std::multimap<std::string, Move> clips;
  /// Played when the scene starts, and set as the controller's base state (the tractor's "MoveInTractor").
  std::string entrance;

  StageClips& On(const std::string& trigger, Move move) {
    clips.emplace(trigger, move);
    return *this;
  }
  void OnCreate() override;
  void OnBegin() override;
  /// Runs the moves of `trigger` (what a fired trigger does).
  void Play(const std::string& trigger);

 private:
  void Run(const Move& m);
};

}  // namespace Kinnoli
