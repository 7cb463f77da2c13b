// SPDX-License-Identifier: GPL-3.0-or-later
// The toys-pick scene's handler: six children come in one at a time, each with a speech bubble showing the
// black silhouette of the toy it wants; every toy a star, a jump, and the next child; then the egg.
#pragma once
#include <array>

#include "minigames/handlers/staged_handler.h"

namespace Kinnoli {

class WinToy : public StagedHandler {
 public:
  static constexpr int kKids = 6;
  static constexpr float kHoleRise = 7;

  Ref<SceneObject> BubbleSpeech;  ///< reacts to "BubblePopIn"/"BubblePopOut"; silhouettes are made under it
  /// Kid[k - 1] wants Toy[k - 1], placed at Hole[k - 1] (7 below its shown place until the kid comes in);
  /// HoleImage[k - 1] is the silhouette template, named "image".
  std::array<Ref<SceneObject>, kKids> Kid, Toy, Hole;
  std::array<Template, kKids> HoleImage;

  WinToy() : StagedHandler("WinToy", /*logFirst=*/true) {}

  void KidsMoveIn(int k);
  void KidsMoveOut(int k);
  void BubblePopIn();
  void BubblePopOut();

 protected:
  std::vector<Staged::Step> Opening() override;
  std::vector<Staged::Step> Row(int count) override;
};

}  // namespace Kinnoli
