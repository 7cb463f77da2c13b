// SPDX-License-Identifier: GPL-3.0-or-later
// The persistent music object "BGM": the music on/off choice that games read before a voice line, the
// screen shape measured once per installation, and the camera size every scene gets from it.
#pragma once
#include <vector>

#include "platform/media/audio.h"
#include "platform/core/routine.h"

namespace Kinnoli {

class Backsound : public Component {
 public:
  Ref<AudioSource> BGM;  ///< taken from this object when the music starts
  bool MusicActive = true;
  Ref<SceneObject> MusicOff;
  Ref<SceneObject> MusicOn;
  std::vector<ClipRef> audioClipArray;
  float aspectRatio = 0;  ///< screen width / height, stored as "AspectRatio" on the first run
  Ref<SceneObject> cameraObj;

  /// Reads the stored aspect ratio, or measures the screen and stores (and saves) it.
  void OnCreate() override;
  /// Starts one random track, reads "MusicStatus", fits the camera.
  void OnBegin() override;
  /// Fits the camera, then shows the music button and sets the volume for the on/off choice. In the menu,
  /// with the music on, a new random track follows one that has ended, so the menu is never silent.
  void OnFrame() override;
  /// Stores "MusicStatus" = 0 (saved with the other preferences later).
  void TurnOffMusic();
  void TurnOnMusic();

 private:
  Routine PlayMusic();
  bool playing_ = false;  // PlayMusic is waiting out its track
  /// The main camera gets size 7 on screens up to 1.7 wide per unit of height, else 5, and a black
  /// background (scenes draw their own backdrops). "WatermelonGame" keeps its own camera.
  void FitCamera();
};

}  // namespace Kinnoli
