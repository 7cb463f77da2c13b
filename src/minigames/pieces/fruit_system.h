// A fruit-basket piece: a grown fruit dragged into its hole in the basket (or onto its picture in the
// basket's bubble); it flies to the hole, jumps and settles at the handler's WinOrder.
#pragma once
#include "minigames/pieces/draggable.h"
#include "platform/routine.h"

namespace Kinnoli {

/// `correctForm` is its hole in the basket.
class FruitSystem : public DraggablePiece {
 public:
  Ref<SceneObject> FruitBubble;  ///< its picture in the basket's bubble: a second drop area
  Ref<SceneObject> PoofExplosionStars;

  static constexpr float kLiftScale = 1.5f;
  static constexpr float kTolerance = 3.0f;

  void OnBegin() override;
  void OnFrame() override { Follow(); }
  void OnPress() override;
  void OnRelease() override;

  void OrderBack();
  void HideTrailRenderer();

 private:
  bool OnBubble() const;
  Routine BoatHonk(float seconds);
  /// A short praise that nothing in the game starts; a scene may.
  Routine PlayGreat();
};

}  // namespace Kinnoli
