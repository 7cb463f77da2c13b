// SPDX-License-Identifier: GPL-3.0-or-later
// The fruit-basket scene's handler: fifteen fruits grow in three waves, three baskets come one after the
// other with their bubble and five holes; every fifth fruit a star and the next basket; then the egg.
#pragma once
#include <array>

#include "minigames/handlers/staged_handler.h"

namespace Kinnoli {

class WinFruit : public StagedHandler {
 public:
  /// Sorting order a placed fruit takes 0.3 s after its drop: 3..7 for the first to fifth fruit of a basket.
  /// Class-wide and never reset.
  static inline int WinOrder = 0;
  static constexpr int kBaskets = 3;
  static constexpr int kPerBasket = 5;
  static constexpr float kHoleRise = 5;

  Ref<SceneObject> Basket;                               ///< reacts to "ShowingBasket" and "GoneBasket"
  std::array<Ref<SceneObject>, kBaskets> BFruit;         ///< marker image per basket, one enabled at a time
  std::array<Ref<SceneObject>, kBaskets> FruitInBubble;  ///< the bubble of fruit pictures per basket
  Ref<SceneObject> ThumbUp;
  /// Basket b (1..3) takes Fruit[(b-1)*5 .. b*5-1] into Hole[the same]; holes wait 5 below until shown.
  std::array<Ref<SceneObject>, kBaskets * kPerBasket> Fruit, Hole;

  WinFruit() : StagedHandler("WinFruit") {}

  void MoveInHole(const Ref<SceneObject>& hole);
  void MoveOutHole(const Ref<SceneObject>& hole);
  void FruitMoveOut(const Ref<SceneObject>& fruit);
  /// "FruitGrow", sorting order 2, collider on.
  void Growing(const Ref<SceneObject>& fruit);
  /// Wave w (1..3) grows the w-th fruit of every basket's five; wave 1 also shows the basket.
  void FruitGrow(int w);
  void BasketShow(int b);
  void BasketGone(int b);

 protected:
  std::vector<Staged::Step> Opening() override;
  std::vector<Staged::Step> Row(int count) override;
  void AfterRow(int count) override;

 private:
  void SetMarker(const Ref<SceneObject>& marker, bool on);
  Ref<SceneObject>& At(std::array<Ref<SceneObject>, kBaskets * kPerBasket>& a, int oneBased) {
    return a[static_cast<size_t>(oneBased - 1)];
  }
};

}  // namespace Kinnoli
