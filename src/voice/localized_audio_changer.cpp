#include "voice/localized_audio_changer.h"

#include "platform/log.h"
#include "platform/random.h"

namespace Kinnoli {

// ---------------------------------------------------------------- LocalizedAudioChanger

void LocalizedAudioChanger::Awake() {
  if (!audioSource) audioSource = gameObject().GetComponent<AudioSource>();
  if (!localizeAudioClipEvent) {
    localizeAudioClipEvent = gameObject().GetComponent<LocalizeAudioClipEvent>();
    if (!localizeAudioClipEvent) localizeAudioClipEvent = gameObject().AddComponent<LocalizeAudioClipEvent>();
  }
  localizeAudioClipEvent->AddUpdateListener([this](const ClipRef& clip) { ChangeAudio(clip); }, Life());
}

void LocalizedAudioChanger::PlayThisClip(int index) {
  if (index < 0 || index >= static_cast<int>(clips.size())) {
    Debug::LogWarning("LocalizedAudioChanger: no clip entry " + std::to_string(index) + " on '" +
                      gameObject().name + "' (it has " + std::to_string(clips.size()) + ").");
    return;
  }
  if (!localizeAudioClipEvent) {
    Debug::LogWarning("LocalizedAudioChanger: '" + gameObject().name + "' has no localized clip event.");
    return;
  }
  localizeAudioClipEvent->SetEntry(clips[static_cast<size_t>(index)]);
}

void LocalizedAudioChanger::PlaySoundGreat() { PlayThisClip(Random::Range(0, 4)); }

void LocalizedAudioChanger::ChangeAudio(const ClipRef& clip) {
  if (!clip) return;
  if (!audioSource) {
    Debug::LogWarning("LocalizedAudioChanger: '" + gameObject().name + "' has no audio source.");
    return;
  }
  audioSource->clip = clip;
  audioSource->Play();
}

// ---------------------------------------------------------------- AddressableInitiator

void AddressableInitiator::Awake() {
  int live = 0;
  for (auto* other : GameObject::FindObjectsOfType<AddressableInitiator>())
    if (!other->gameObject().destroyPending()) ++live;  // two in one scene: the second one stays
  if (live > 1) {
    duplicate_ = true;
    Destroy(&gameObject());
    return;
  }
  DontDestroyOnLoad(&gameObject());
}

void AddressableInitiator::Start() {
  if (duplicate_) return;
  InstantiateAnimalName();
  DownloadEnglishAssets();
}

void AddressableInitiator::Update() {
  if (duplicate_ || assetsDownloaded || !handle.IsValid()) return;
  switch (handle.Status()) {
    case AsyncStatus::Succeeded:
      Debug::Log("Semua aset telah didownload:");
      for (const auto& clip : handle.Result()) Debug::Log(clip->name);
      assetsDownloaded = true;
      break;
    case AsyncStatus::Failed: Debug::LogError("Gagal mendownload aset."); break;
    default: break;
  }
}

void AddressableInitiator::LoadTemplate(const Prefab& reference, Ref<GameObject>& into) {
  AssetGroups::LoadTemplateAsync(reference).Completed(
      [&into](const AssetHandle& h) {
        GameObject* copy = h.Status() == AsyncStatus::Succeeded ? Instantiate(h.Template()) : nullptr;
        if (!copy) {
          Debug::Log("Error Load Addressable");
          return;
        }
        into = copy;
        DontDestroyOnLoad(copy);
      },
      Life());
}

void AddressableInitiator::InstantiateAnimalName() {
  LoadTemplate(TemplateAnimalName, instantiatedTemplateAnimalName);
  LoadTemplate(TemplateGreat, instantiatedTemplateGreat);
}

AssetHandle AddressableInitiator::DownloadPack(const std::string& label) {
  AssetHandle load = AssetGroups::LoadLabelAsync(label, [](const ClipRef& clip) { Debug::Log(clip->name); }, Life());
  load.Completed(
      [](const AssetHandle& h) {
        if (h.Status() == AsyncStatus::Succeeded) Debug::Log("Semua aset telah didownload:");
        else Debug::LogError("Gagal mendownload semua aset.");
      },
      Life());
  return load;  // never released: the clips stay for the whole run
}

void AddressableInitiator::DownloadEnglishAssets() {
  if (assetsDownloaded) {
    Debug::Log("Asset Downloaded");
    return;
  }
  handle = DownloadPack(EnglishLocale);
  Debug::Log("Downloading Asset English");
}

void AddressableInitiator::DownloadMexicanAssets() {
  DownloadPack(SpanishMexicanLocale);
  Debug::Log("Downloading Asset Spanish Mexican");
}
void AddressableInitiator::DownloadPortugeseAssets() { DownloadPack(PortugeseLocale); }
void AddressableInitiator::DownloadArabicAssets() { DownloadPack(ArabicLocale); }
void AddressableInitiator::DownloadRussianAssets() { DownloadPack(RussianLocale); }
void AddressableInitiator::DownloadIndonesianAssets() { DownloadPack(IndonesianLocale); }

}  // namespace Kinnoli
