// SPDX-License-Identifier: GPL-3.0-or-later
// The pick-up scene's win handler: three trucks layered apart, nine parcels in batches of three, fresh
// trucks after each full round, a star per round and the egg after the last.
#pragma once
#include <array>

#include "minigames/handlers/staged_handler.h"

namespace Kinnoli {

class WinPickUp : public StagedHandler {
 public:
  WinPickUp() : StagedHandler("WinPickUp") {}

  /// Base sprite order of a loaded parcel (each parcel adds its own); 2 from the first point on.
  static inline int WinOrder = 0;
  std::array<Ref<SceneObject>, 3> PickUp;  ///< PickUp1..PickUp3; each truck's parent is what is renewed
  std::array<Ref<SceneObject>, 9> Paket;   ///< Paket1..Paket9: three batches, inactive until they grow

  static constexpr int kLastPoint = 9;
  static constexpr float kRenewX = 4.89f;

  /// Layers a truck's parts from `addOrder` up (a band of 3..10 over the offset); stops, logged, at the
  /// first missing part.
  static void PickUpOrder(const Ref<SceneObject>& pickUp, int addOrder);

 protected:
  std::vector<Staged::Step> Opening() override;
  std::vector<Staged::Step> Row(int count) override;
  void AfterRow(int) override { WinOrder = 2; }

 private:
  /// Batch `batch` (0..2) grows, 0.3 s apart; a missing "Suction" stops it.
  Routine PaketGrow(int batch);
  Routine Paket123Grow();
  /// The trucks renewed one by one, then batch `batch` (1 or 2) grows.
  Routine PaketGrowAfterRenewal(int batch);
  void HidePakets(int batch);
};

}  // namespace Kinnoli
