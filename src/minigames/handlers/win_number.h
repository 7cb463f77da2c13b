// The numbers scene's win handler: five sums built part by part with every number spoken, a star per
// solved sum, the next sum, and the egg after the fifth.
#pragma once
#include <array>

#include "platform/object.h"
#include "platform/routine.h"

namespace Kinnoli {

class WinNumber : public Component {
 public:
  Ref<SceneObject> Win;
  /// First..Fifth: each with the children "A", "+", "B", "=", "Hole", "False1", "False2", "Correct".
  std::array<Ref<SceneObject>, 5> Sums;
  Ref<SceneObject> PecahTelur;

  static constexpr int kLastPoint = 5;
  /// The parts of a sum in the order they grow.
  static constexpr const char* kParts[8] = {"A", "+", "B", "=", "Hole", "False1", "False2", "Correct"};

  void OnBegin() override;
  void AddPoints();
  int points() const { return currentPoints; }

 private:
  /// False when the star is missing: nothing else of the point happens.
  bool UpdatePoint();
  void Show(int sum);
  void Hide(int sum);
  static void ScaleDownMathSymbol(const Ref<SceneObject>& sum);
  Routine ScaleUpMathSymbol(Ref<SceneObject> sum);
  Routine ScaleZeroNumerator(Ref<SceneObject> sum);
  void WinConfetti();
  void ShowEgg();

  int currentPoints = 0;
};

}  // namespace Kinnoli
