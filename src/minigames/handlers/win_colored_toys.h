// The coloured-toys scene's win handler: the three boxes come in, a star per toy, the egg after nine.
#pragma once
#include "platform/object.h"

namespace Kinnoli {

class WinColoredToys : public Component {
 public:
  Ref<SceneObject> Win;
  Ref<SceneObject> Box1, Box2, Box3;  ///< each reacts to "BoxIn" on itself or a child
  Ref<SceneObject> PecahTelur;

  static constexpr int kLastPoint = 9;

  void OnBegin() override;
  void AddPoints();
  int points() const { return currentPoints; }
  /// For scenes to bind: lift a hole's cover 7 up, or put it back.
  void MoveInHole(SceneObject* hole);
  void MoveOutHole(SceneObject* hole);

 private:
  void UpdatePoint();
  void BoxMoveIn();
  void Box1In();
  void Box2In();
  void Box3In();
  void WinConfetti();
  void ShowEgg();

  int currentPoints = 0;
};

/// Fires "BoxIn" on the box's animation controller (on it or a child); a missing one is logged.
void BoxIn(const Ref<SceneObject>& box, const char* handler);

}  // namespace Kinnoli
