// A tractor piece: a ripe vegetable dragged onto its place on the tractor's cart; it jumps and settles at
// the handler's WinOrder, so each batch lies on the one before.
#pragma once
#include "minigames/pieces/draggable.h"
#include "platform/routine.h"

namespace Kinnoli {

/// `correctForm` is its place on the cart.
class TractorSystem : public DraggablePiece {
 public:
  Ref<SceneObject> PoofExplosionStars;

  static constexpr float kLiftScale = 1.1f;
  static constexpr float kTolerance = 1.2f;

  void OnBegin() override;
  void OnFrame() override { Follow(); }
  void OnPress() override;
  void OnRelease() override;

  void OrderBack();
  void HideTrailRenderer();

 private:
  Routine BoatHonk(float seconds);
  /// A short praise that nothing in the game starts; a scene may.
  Routine PlayGreat();
};

}  // namespace Kinnoli
