// SPDX-License-Identifier: GPL-3.0-or-later
// The good-night scene's quiet motion and its lullaby.
#pragma once
#include "platform/media/audio.h"
#include "platform/core/render.h"
#include "platform/core/routine.h"

namespace Kinnoli {

/// On the scene's root: fits the camera to the screen's shape, lets the screen sleep, and plays the
/// lullaby on `lullaby` `plays` times, the last one fading to quiet, unless the family turned the music off.
class GoodNight : public Component {
 public:
  Ref<AudioSource> lullaby;
  int plays = 2;
  float fadeSeconds = 10;  ///< the end of the last play, over which the lullaby grows quiet
  void OnBegin() override;
  /// Keeps the screen awake again for whatever follows.
  void OnEnd() override;

 private:
  Routine Sing();
};

/// A star that slowly swells and shrinks around its size.
class Twinkle : public Component {
 public:
  float period = 3;    ///< seconds for one breath
  float phase = 0;     ///< 0..1 of a period, so neighbouring stars differ
  float amount = 0.2f; ///< the largest change, a fraction of the size
  void OnBegin() override;
  void OnFrame() override;

 private:
  Vec3 base_{1, 1, 1};
};

/// A sleeper's "Zzz": rises from where it starts, fading in and out, and starts over.
class Snore : public Component {
 public:
  float seconds = 3.5f;  ///< one rise
  float rise = 1.3f;     ///< world units
  float phase = 0;       ///< 0..1 of a rise
  Ref<Sprite> sprite;
  void OnBegin() override;
  void OnFrame() override;

 private:
  Vec3 start_{};
};

}  // namespace Kinnoli
