// SPDX-License-Identifier: GPL-3.0-or-later
// The tractor scene's handler: the tractor drives in and honks, fifteen vegetables ripen in five batches
// of three, a star per batch; after the last the praise at once (no confetti), the tractor leaves, the egg.
#pragma once
#include <array>

#include "minigames/handlers/staged_handler.h"

namespace Kinnoli {

class WinTractor : public StagedHandler {
 public:
  /// Sorting order a loaded vegetable takes 0.5 s after its drop: its batch, so each batch lies on the last.
  /// Class-wide and never reset: it carries over until a scene's first point rewrites it.
  static inline int WinOrder = 0;
  static constexpr int kVegetables = 15;
  static constexpr int kBatch = 3;
  /// In ripening order: Vege[0..2] is batch 1, ..., Vege[12..14] batch 5. Colliders off until they ripen.
  std::array<Ref<SceneObject>, kVegetables> Vege;

  WinTractor() : StagedHandler("WinTractor") {}

  void TractorHonk();
  /// "HarvestGrowing", sorting order 5, collider on.
  void Growing(const Ref<SceneObject>& vege);
  /// Ripens batch `b` (1..5).
  void BatchGrow(int b);
  void MoveTractor();

 protected:
  std::vector<Staged::Step> Opening() override;
  std::vector<Staged::Step> Row(int count) override;
  void AfterRow(int count) override;
};

}  // namespace Kinnoli
