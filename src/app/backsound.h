// The persistent music object "BGM": the music on/off choice that games read before a voice line.
#pragma once
#include <vector>

#include "platform/audio.h"
#include "platform/routine.h"

namespace Kinnoli {

class Backsound : public Component {
 public:
  Ref<AudioSource> BGM;
  bool MusicActive = true;
  Ref<GameObject> MusicOff;
  Ref<GameObject> MusicOn;
  std::vector<ClipRef> audioClipArray;

  void Start() override;
  void Update() override;
  void TurnOffMusic();
  void TurnOnMusic();

 private:
  Routine PlayMusic();
};

}  // namespace Kinnoli
