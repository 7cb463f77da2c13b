// SPDX-License-Identifier: GPL-3.0-or-later
// The card-match scene's handler: deals the stack, turns up one card at a time, cheers after the twelfth.
#pragma once
#include <vector>

#include "platform/core/object.h"

namespace Kinnoli {

class WinCardMatch : public Component {
 public:
  int currentPoints = 0;
  Ref<SceneObject> Confetti;
  int SceneNumber = 0;
  std::vector<Ref<SceneObject>> Card;  ///< in dealing order
  static inline WinCardMatch* Instance = nullptr;  ///< never set; scenes find the handler by name
  Ref<SceneObject> PecahTelur;

  static constexpr int kCards = 12;
  /// Where card k rests in the stack: (6, -1.4 + 0.15 k, 0), back order 14 - k.
  static Vec3 StackPosition(int k);

  void OnBegin() override;
  void AddPoints();
  void BackCardOrder();
  void FlipAction();
  void UpdatePoint();
  void WinConfetti();
  void ShowEgg();
};

}  // namespace Kinnoli
