// SPDX-License-Identifier: GPL-3.0-or-later
// A game scene of the catalogue as the menu leaves it: the persistent voices, and the game's win handler
// made from its template and kept across scene loads.
#pragma once
#include <string>

#include "platform/media/audio.h"
#include "platform/core/scene.h"
#include "scenes/catalogue.h"
#include "scenes/content.h"
#include "test_world.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli::Testing {

/// "Great(Clone)" (praise) and "AnimalName(Clone)" (every animal's name), as the start-up scene leaves them.
inline void AddVoices() {
  Engine& e = RunContext::Current().RunningEngine();
  SceneObject& great = e.CreateObject("Great(Clone)");
  great.Add<AudioSource>();
  auto* praise = great.Add<LocalizedAudioChanger>();
  for (int i = 0; i < Scenes::kPraisePhrases; ++i) praise->clips.push_back("praise_" + std::to_string(i));
  KeepAcrossScenes(&great);
  SceneObject& names = e.CreateObject("AnimalName(Clone)");
  names.Add<AudioSource>();
  auto* voice = names.Add<LocalizedAudioChanger>();
  for (const Scenes::Animal& a : Scenes::Animals()) voice->clips.push_back(Scenes::AnimalNamePhrase(a));
  KeepAcrossScenes(&names);
}

/// Boots scene `index` of the real catalogue with the voices and a kept copy of `handler`; one frame run.
inline SceneObject* StartGameScene(World& w, int index, const Template& handler) {
  Scenes::RegisterAll(w.engine);
  w.engine.Boot(index);
  AddVoices();
  SceneObject* h = Instantiate(handler);
  if (h) KeepAcrossScenes(h);
  w.Frames(1);
  return h;
}

}  // namespace Kinnoli::Testing
