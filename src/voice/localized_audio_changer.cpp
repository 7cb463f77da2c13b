// SPDX-License-Identifier: GPL-3.0-or-later
#include "voice/localized_audio_changer.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "voice/second_language.h"

namespace Kinnoli {

// ---------------------------------------------------------------- LocalizedAudioChanger

void LocalizedAudioChanger::OnCreate() {
  if (!audioSource) audioSource = owner().Get<AudioSource>();
  // The listener is attached further down without a null check, so this block has to leave an
  // event in place, found or newly added.
  if (!localizeAudioClipEvent) {
    localizeAudioClipEvent = owner().Get<LocalizeAudioClipEvent>();
    if (!localizeAudioClipEvent) localizeAudioClipEvent = owner().Add<LocalizeAudioClipEvent>();
  }
  // The callback captures a bare `this`, so it must not be called once this component is gone;
  // Life() is handed over with it.
  localizeAudioClipEvent->AddUpdateListener([this](const ClipRef& clip) { ChangeAudio(clip); }, Life());
}

void LocalizedAudioChanger::PlayThisClip(int index) {
  // The size is cast to int so that a negative index compares as negative and is refused; with no
  // clips at all, any index ends here.
  if (index < 0 || index >= static_cast<int>(clips.size())) {
    Log::Warning("LocalizedAudioChanger: no clip entry " + std::to_string(index) + " on '" +
                      owner().name + "' (it has " + std::to_string(clips.size()) + ").");
    return;
  }
  if (!localizeAudioClipEvent) {
    Log::Warning("LocalizedAudioChanger: '" + owner().name + "' has no localized clip event.");
    return;
  }
  // Nothing is played here directly: the event's update leads to ChangeAudio, which reads the same
  // key back through Entry() to look for a second-language recording.
  localizeAudioClipEvent->SetEntry(clips[static_cast<size_t>(index)]);
}

// With fewer than four clips a draw can miss: three clips and a draw of 3 give PlayThisClip's
// warning and no sound.
void LocalizedAudioChanger::PlaySoundGreat() { PlayThisClip(Random::Range(0, 4)); }

void LocalizedAudioChanger::ChangeAudio(const ClipRef& clip) {
  // An empty delivery returns before the turn is counted, so a repeat already waiting is still
  // said.
  if (!clip) return;
  if (!audioSource) {
    Log::Warning("LocalizedAudioChanger: '" + owner().name + "' has no audio source.");
    return;
  }
  audioSource->clip = clip;
  audioSource->Play();
  // Each phrase takes the next number, even one without a repeat. A name at turn 1 schedules
  // SayAgain with 1; praise arriving meanwhile makes turn_ 2, and the waiting routine gives up
  // because 1 is not 2.
  const int turn = ++turn_;
  if (!localizeAudioClipEvent) return;
  if (ClipRef again = SecondLanguage::FollowUp(localizeAudioClipEvent->Entry()))
    StartRoutine(SayAgain(std::move(again), clip->length + SecondLanguage::kPause, turn));
}

Routine LocalizedAudioChanger::SayAgain(ClipRef clip, double after, int turn) {
  co_await Wait(after);
  if (turn != turn_ || !audioSource) co_return;  // a newer phrase has the voice now
  // The repeat goes straight to the source, not through ChangeAudio, so it takes no turn and
  // cannot trigger a repeat of its own.
  audioSource->clip = clip;
  audioSource->Play();
}

// ---------------------------------------------------------------- AddressableInitiator

void AddressableInitiator::OnCreate() {
  int live = 0;
  for (auto* other : SceneObject::FindAll<AddressableInitiator>())
    if (!other->owner().destroyPending()) ++live;  // two in one scene: the second one stays
  if (live > 1) {
    // Keeps OnBegin and OnFrame idle should they still run before the destruction takes effect.
    duplicate_ = true;
    Destroy(&owner());
    return;
  }
  KeepAcrossScenes(&owner());
}

void AddressableInitiator::OnBegin() {
  if (duplicate_) return;
  InstantiateAnimalName();
  DownloadEnglishAssets();
}

void AddressableInitiator::OnFrame() {
  // The handle stays invalid until DownloadEnglishAssets fills it, and polling ends with the flag
  // set on success.
  if (duplicate_ || assetsDownloaded || !handle.IsValid()) return;
  switch (handle.Status()) {
    case AsyncStatus::Succeeded:
      Log::Info("Semua aset telah didownload:");
      for (const auto& clip : handle.Result()) Log::Info(clip->name);
      assetsDownloaded = true;
      break;
    case AsyncStatus::Failed: Log::Error("Gagal mendownload aset."); break;
    default: break;
  }
}

void AddressableInitiator::LoadTemplate(const Template& reference, Ref<SceneObject>& into) {
  // `into` is captured by reference and written when the load completes, so it must outlive the
  // load; the callers pass members of this object.
  AssetGroups::LoadTemplateAsync(reference).Completed(
      [&into](const AssetHandle& h) {
        // Loaded() is asked only after success; a failed load and a failed copy then share the
        // null branch.
        SceneObject* copy = h.Status() == AsyncStatus::Succeeded ? Instantiate(h.Loaded()) : nullptr;
        if (!copy) {
          Log::Info("Error Load Addressable");
          return;
        }
        into = copy;
        KeepAcrossScenes(copy);
      },
      Life());
}

void AddressableInitiator::InstantiateAnimalName() {
  LoadTemplate(TemplateAnimalName, instantiatedTemplateAnimalName);
  LoadTemplate(TemplateGreat, instantiatedTemplateGreat);
}

AssetHandle AddressableInitiator::DownloadPack(const std::string& label) {
  AssetHandle load = AssetGroups::LoadLabelAsync(label, [](const ClipRef& clip) { Log::Info(clip->name); }, Life());
  load.Completed(
      [](const AssetHandle& h) {
        if (h.Status() == AsyncStatus::Succeeded) Log::Info("Semua aset telah didownload:");
        else Log::Error("Gagal mendownload semua aset.");
      },
      Life());
  return load;  // never released: the clips stay for the whole run
}

void AddressableInitiator::DownloadEnglishAssets() {
  if (assetsDownloaded) {
    Log::Info("Asset Downloaded");
    return;
  }
  handle = DownloadPack(EnglishLocale);
  Log::Info("Downloading Asset English");
}

// Only the English pack has a flag and a stored handle; a call for another pack starts a load each
// time and is followed by DownloadPack's callbacks alone.
void AddressableInitiator::DownloadMexicanAssets() {
  DownloadPack(SpanishMexicanLocale);
  Log::Info("Downloading Asset Spanish Mexican");
}
void AddressableInitiator::DownloadPortugeseAssets() { DownloadPack(PortugeseLocale); }
void AddressableInitiator::DownloadArabicAssets() { DownloadPack(ArabicLocale); }
void AddressableInitiator::DownloadRussianAssets() { DownloadPack(RussianLocale); }
void AddressableInitiator::DownloadIndonesianAssets() { DownloadPack(IndonesianLocale); }

}  // namespace Kinnoli
