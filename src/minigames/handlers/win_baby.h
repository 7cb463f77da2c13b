// SPDX-License-Identifier: GPL-3.0-or-later
// The mom-and-baby scene's handler: nine mothers come in one at a time, three babies wait at a time;
// every match sends the pair off and brings the next mother and baby; nine stars, then the egg.
#pragma once
#include <array>

#include "minigames/handlers/staged_handler.h"

namespace Kinnoli {

class WinBaby : public StagedHandler {
 public:
  static constexpr int kPairs = 9;
  /// Mom[k - 1] and Baby[k - 1] are mother k and her baby. Babies keep their colliders off until they come in.
  std::array<Ref<SceneObject>, kPairs> Mom, Baby;

  WinBaby() : StagedHandler("WinBaby") {}

  void MomIn(int k);
  void MomOut(int k);
  void BabyIn(int k);

  // For scenes to bind; nothing in the game calls them.
  void BackToMainMenu();
  void ShowingMenuReturn();
  void ShowingNextSceneTransition();

 protected:
  std::vector<Staged::Step> Opening() override;
  std::vector<Staged::Step> Row(int count) override;
};

}  // namespace Kinnoli
