// A coloured-toy piece: a toy sorted into its own place in the box of its colour.
#pragma once
#include "minigames/pieces/draggable.h"
#include "platform/routine.h"

namespace Kinnoli {

class ColoredToySystem : public DraggablePiece {
 public:
  Ref<SceneObject> PoofExplosionStars;

  static constexpr float kLiftScale = 1.5f;
  static constexpr float kTolerance = 2.0f;

  void OnBegin() override;
  void OnFrame() override { Follow(); }
  void OnPress() override;
  void OnRelease() override;

  void MoveToCorrectForm();
  void SortOrderTrue();  ///< placed: 29 / 28
  void SortOrder();      ///< missed: 37 / 36, above a lifted toy

 private:
  Routine BoatHonk(float seconds);
  void SetOrders(int spriteOrder, int trailOrder) const;
};

}  // namespace Kinnoli
