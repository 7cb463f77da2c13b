// The start-up screen: the brand jingle in three syllables, a smile and a wink, then the menu.
#pragma once
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace Kinnoli {

class Splash : public Component {
 public:
  Ref<GameObject> Smile;
  Ref<GameObject> SyllableOne;
  Ref<GameObject> SyllableTwo;
  Ref<GameObject> SyllableThree;
  Ref<GameObject> Head;
  Ref<GameObject> RightEye;
  Ref<GameObject> RightEyeWink;
  Ref<AudioSource> Say;
  std::vector<ClipRef> audioClipArray;
  std::shared_ptr<AsyncOperation> async;
  float analyticsTimeout = 3;

  void Start() override;
  void SpellIt();

 private:
  Routine SayKinnoli();
};

}  // namespace Kinnoli
