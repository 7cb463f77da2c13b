// SPDX-License-Identifier: GPL-3.0-or-later
// The coloured-toys scene's win handler: the three boxes come in, a star per toy, the egg after nine.
#pragma once
#include "minigames/handlers/staged_handler.h"

namespace Kinnoli {

class WinColoredToys : public StagedHandler {
 public:
  WinColoredToys() : StagedHandler("WinColoredToys", /*logFirst=*/true) {}

  Ref<SceneObject> Box1, Box2, Box3;  ///< each reacts to "BoxIn" on itself or a child

  static constexpr int kLastPoint = 9;

  /// For scenes to bind: lift a hole 7 up, or put it back.
  void MoveInHole(const Ref<SceneObject>& hole) { ShiftY(hole, 7, "a hole"); }
  void MoveOutHole(const Ref<SceneObject>& hole) { ShiftY(hole, -7, "a hole"); }

 protected:
  std::vector<Staged::Step> Opening() override;
  std::vector<Staged::Step> Row(int count) override;

 private:
  void BoxMoveIn();
};

}  // namespace Kinnoli
