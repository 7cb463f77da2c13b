// Speaking objects: phrase i in the selected language, and the persistent voice objects behind them.
#pragma once
#include <string>
#include <vector>

#include "platform/audio.h"

namespace Kinnoli {

/// Speaks phrase `i` of `clips` in the selected locale on `audioSource`.
class LocalizedAudioChanger : public Component {
 public:
  std::vector<std::string> clips;  ///< phrase keys ("praise_0", "animal_duck")
  Ref<AudioSource> audioSource;
  int currentClip = 0;

  void Awake() override;
  /// Delivers and plays the clip again, also when the same phrase is asked for twice in a row.
  void PlayThisClip(int index);
  /// A random praise phrase 0..3.
  void PlaySoundGreat();

 private:
  void ChangeAudio(const ClipRef& clip);
};

/// Keeps the two persistent voice objects "Great(Clone)" and "AnimalName(Clone)" alive across scenes.
class AddressableInitiator : public Component {
 public:
  Prefab TemplateAnimalName;
  Prefab TemplateGreat;
  Ref<GameObject> instantiatedTemplateAnimalName;
  Ref<GameObject> instantiatedTemplateGreat;

  void Awake() override;
  void Start() override;
  void InstantiateAnimalName();

 private:
  bool duplicate_ = false;
};

}  // namespace Kinnoli
