// SPDX-License-Identifier: GPL-3.0-or-later
// The sound gallery's pieces: a picture that calls out and hops when tapped and can say its animal's name,
// the row that centres its pictures, and the outline that breathes on a highlighted picture.
#pragma once

#include "platform/media/audio.h"
#include "platform/core/render.h"

namespace Kinnoli {

/// On an animal picture (with its AudioSource and, on it or below, its AnimationController).
class SoundGallery : public Component {
 public:
  Ref<AudioSource> Great;  ///< the picture's own source, taken again on every PlaySound
  int NameClipNumber = 0;  ///< index of the animal's name in "AnimalName(Clone)"'s clip list
  ClipRef AnimalSound;     ///< the animal's call

  /// Plays AnimalSound one-shot on the picture's own source (taps overlap), then fires "Jump" on the first
  /// AnimationController of the picture or its descendants. Either part missing: a warning, the other still happens.
  void PlaySound();
  /// Speaks the animal's name (entry NameClipNumber, selected locale) through "AnimalName(Clone)".
  /// That object or its LocalizedAudioChanger missing: an error, nothing is spoken.
  void PlayAnimalName();
};

/// Lays its direct children out in one row centred on x = 0, at OnBegin. Each child's width is that of its first
/// sprite (Sprite or Image, on it or below); children without one are left where they are.
class SusunBarisBuah : public Component {
 public:
  float spacing = 0.5f;  ///< world units between neighbours

  void OnBegin() override;
  /// Moves the children in x only (world y and z kept): the row's middle lands on world x 0.
  void ArrangeChildrenSymmetrically();
};

/// Makes its renderer's outline swell and shrink: "_OutlineThickness" = sin(t) + 1, t = game seconds.
class OutlineExample : public Component {
 public:
  Material* material = nullptr;  ///< the object's own renderer's material, taken at OnCreate

  /// Takes the material; without a renderer on the object, warns and stays idle.
  void OnCreate() override;
  void OnFrame() override;

 private:
  Ref<Drawable> renderer_;  // the material lives in it: not touched once it is gone
};

}  // namespace Kinnoli
