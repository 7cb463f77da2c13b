// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers scene's win handler: five sums built part by part with every number spoken, a star per
// solved sum, the next sum, and the egg after the fifth.
#pragma once
#include <array>

#include "minigames/handlers/staged_handler.h"

namespace Kinnoli {

class WinNumber : public StagedHandler {
 public:
  WinNumber() : StagedHandler("WinNumber") {}

  /// First..Fifth: each with the children "A", "+", "B", "=", "Hole", "False1", "False2", "Correct".
  std::array<Ref<SceneObject>, 5> Sums;

  static constexpr int kLastPoint = 5;
  /// The parts of a sum in the order they grow.
  static constexpr const char* kParts[8] = {"A", "+", "B", "=", "Hole", "False1", "False2", "Correct"};

 protected:
  std::vector<Staged::Step> Opening() override;
  std::vector<Staged::Step> Row(int count) override;

 private:
  void Show(int sum);
  void Hide(int sum);
  static void ScaleDownMathSymbol(const Ref<SceneObject>& sum);
  Routine ScaleUpMathSymbol(Ref<SceneObject> sum);
  Routine ScaleZeroNumerator(Ref<SceneObject> sum);
};

}  // namespace Kinnoli
