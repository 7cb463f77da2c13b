// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up screen: the brand jingle in three syllables, a smile and a wink, then the menu.
#pragma once
#include <memory>
#include <vector>

#include "platform/media/audio.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace Kinnoli {

class Splash : public Component {
 public:
  Ref<SceneObject> Smile;
  Ref<SceneObject> SyllableOne;
  Ref<SceneObject> SyllableTwo;
  Ref<SceneObject> SyllableThree;
  Ref<SceneObject> Head;
  Ref<SceneObject> RightEye;
  Ref<SceneObject> RightEyeWink;
  Ref<AudioSource> Say;
  std::vector<ClipRef> audioClipArray;
  std::shared_ptr<SceneLoad> async;
  float analyticsTimeout = 3;

  void OnBegin() override;
  void SpellIt();

 private:
  Routine SayKinnoli();
};

}  // namespace Kinnoli
