// A toys-pick piece: the toy a child asks for, dragged to its place by the child; the snap starts right
// after the release. A missed toy stays drawn on top for two seconds, through its whole return.
#pragma once
#include "minigames/pieces/draggable.h"
#include "platform/routine.h"

namespace Kinnoli {

/// `correctForm` is its place by the child who wants it.
class ToySystem : public DraggablePiece {
 public:
  Ref<SceneObject> PoofExplosionStars;

  static constexpr float kLiftScale = 1.5f;
  static constexpr float kTolerance = 4.0f;

  void OnBegin() override;
  void OnFrame() override { Follow(); }
  void OnPress() override;
  void OnRelease() override;

  void MoveToCorrectForm();
  void SortOrder();

 private:
  Routine BoatHonk(float seconds);
  /// A short praise that nothing in the game starts; a scene may.
  Routine PlayGreat();
};

}  // namespace Kinnoli
