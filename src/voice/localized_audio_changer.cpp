#include "voice/localized_audio_changer.h"

#include "platform/locale.h"
#include "platform/log.h"
#include "platform/random.h"

namespace Kinnoli {

void LocalizedAudioChanger::Awake() {
  if (!audioSource) audioSource = gameObject().GetComponent<AudioSource>();
}

void LocalizedAudioChanger::PlayThisClip(int index) {
  if (index < 0 || index >= static_cast<int>(clips.size())) {
    Debug::LogWarning("LocalizedAudioChanger: no phrase " + std::to_string(index) + " on '" + gameObject().name +
                      "'.");
    return;
  }
  currentClip = index;
  ChangeAudio(Localization::ResolveClip(clips[static_cast<size_t>(index)]));
}

void LocalizedAudioChanger::PlaySoundGreat() { PlayThisClip(Random::Range(0, 4)); }

void LocalizedAudioChanger::ChangeAudio(const ClipRef& clip) {
  if (!clip || !audioSource) return;
  audioSource->clip = clip;
  audioSource->Play();
}

void AddressableInitiator::Awake() {
  if (GameObject::FindObjectsOfType<AddressableInitiator>().size() > 1) {
    duplicate_ = true;
    Destroy(&gameObject());
    return;
  }
  DontDestroyOnLoad(&gameObject());
}

void AddressableInitiator::Start() {
  if (!duplicate_) InstantiateAnimalName();
}

void AddressableInitiator::InstantiateAnimalName() {
  auto make = [](const Prefab& p, Ref<GameObject>& into) {
    GameObject* o = p ? Instantiate(p) : nullptr;
    if (!o) {
      Debug::Log("Error Load Addressable");
      return;
    }
    into = o;
    DontDestroyOnLoad(o);
  };
  make(TemplateAnimalName, instantiatedTemplateAnimalName);
  make(TemplateGreat, instantiatedTemplateGreat);
}

}  // namespace Kinnoli
