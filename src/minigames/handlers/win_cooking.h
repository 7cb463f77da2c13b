// SPDX-License-Identifier: GPL-3.0-or-later
// The cooking scene's win handler: fifteen vegetables grow in batches of three with a suction sound,
// cooked batches sink, a star per batch, and the egg after the last.
#pragma once
#include <array>

#include "minigames/handlers/staged_handler.h"

namespace Kinnoli {

class WinCooking : public StagedHandler {
 public:
  WinCooking() : StagedHandler("WinCooking") {}

  /// Sprite order a vegetable takes a moment after it lands; outlives the scene.
  static inline int WinOrder = 0;
  std::array<Ref<SceneObject>, 15> Vege;  ///< Vege1..Vege15: five batches of three, in growing order

  static constexpr int kLastPoint = 15;

  /// For scenes to bind: the count back to 0.
  void ResetPoint() { currentPoints = 0; }
  /// For scenes to bind: the music and this handler go.
  void CloseBGM();

 protected:
  std::vector<Staged::Step> Opening() override;
  std::vector<Staged::Step> Row(int count) override;
  /// Placed vegetables draw at 5 until the twelfth point, then at 21.
  void AfterRow(int count) override;

 private:
  /// Batch `batch` (0..4) grows, 0.3 s apart; a missing "Suction" stops it.
  Routine VegeGrow(int batch);
  void VegeGrows(int batch) { StartRoutine(VegeGrow(batch)); }
  /// Batch `batch` sinks to 15 below the handler.
  void VegeDrow(int batch);
  void NextBatch(int grow, int sink);
};

}  // namespace Kinnoli
