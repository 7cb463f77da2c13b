// SPDX-License-Identifier: GPL-3.0-or-later
// A cooking piece: a vegetable in its bubble, dropped into the pot; the water rises, it sinks, and once
// the pot is full enough it boils. A hand shows the way while nothing has gone in yet.
#pragma once
#include "minigames/pieces/bubble_piece.h"

namespace Kinnoli {

class WinCooking;

class CookingSystem : public BubblePiece {
 public:
  CookingSystem() : BubblePiece(1, 30) {}

  Ref<SceneObject> SteamSmoke;  ///< optional: the boiling pot's steam
  Ref<WinCooking> winCooking;
  Ref<Camera> cam;
  Ref<Sprite> spriteRenderer;

  /// Points already in before the drop that makes the pot boil must exceed this.
  static constexpr int kBoilAfter = 11;

  void OnBegin() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDropped() override;

  void PotBoiled();
  void OrderBack() override;
};

}  // namespace Kinnoli
