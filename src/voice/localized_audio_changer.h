// SPDX-License-Identifier: GPL-3.0-or-later
// Speaking objects: phrase i in the selected language, and the start-up object that fetches the voice
// templates and voice packs.
#pragma once
#include <string>
#include <vector>

#include "platform/media/asset_groups.h"
#include "platform/media/audio.h"
#include "platform/services/locale.h"
#include "platform/core/routine.h"

namespace Kinnoli {

/// Speaks entry `i` of `clips` in the selected locale on `audioSource`, through `localizeAudioClipEvent`.
class LocalizedAudioChanger : public Component {
 public:
  /// The localized-clip event that delivers the clips. Unset: the one on this object, added when missing.
  Ref<LocalizeAudioClipEvent> localizeAudioClipEvent;
  std::vector<std::string> clips;  ///< phrase keys ("praise_0", "animal_duck")
  Ref<AudioSource> audioSource;    ///< unset: the one on this object
  int currentClip = 0;             ///< shown in the editor only

  /// Wires the event's update to ChangeAudio and makes `clips` known to Localization. Scenes add no other
  /// update listener for this object, or the clip would sound twice.
  void OnCreate() override;
  /// Hands entry `index` to the event, which delivers (and so plays) its clip at once, again for a repeated
  /// entry. Out of range: a warning, nothing else.
  void PlayThisClip(int index);
  /// PlayThisClip with an index drawn uniformly from 0..3.
  void PlaySoundGreat();
  /// The event's update step: puts `clip` on the audio source and plays it (silent while the source is
  /// disabled: that is how the language panel mutes the voices). A name is then said once more in the
  /// second language, SecondLanguage::kPause game seconds after the clip ends, unless another phrase
  /// comes first.
  void ChangeAudio(const ClipRef& clip);

 private:
  Routine SayAgain(ClipRef clip, double after, int turn);
  int turn_ = 0;  // counts delivered phrases: a newer one cancels a pending second-language name
};

/// The start-up object (tagged "AddressableAssetsInitiator") that fetches the two voice templates and the
/// voice packs. One per run: a later copy destroys itself.
class AddressableInitiator : public Component {
 public:
  Template TemplateAnimalName;  ///< "AnimalName"
  Template TemplateGreat;       ///< "Great"
  std::string EnglishLocale = "en";
  std::string SpanishMexicanLocale = "es-419";
  std::string RussianLocale = "ru";
  std::string ArabicLocale = "ar";
  std::string PortugeseLocale = "pt-br";
  std::string IndonesianLocale = "id";
  Ref<SceneObject> instantiatedTemplateAnimalName;
  Ref<SceneObject> instantiatedTemplateGreat;
  bool assetsDownloaded = false;
  AssetHandle handle;  ///< the English pack's load

  /// Another live initiator: destroy this object and do nothing more. Otherwise: survive scene loads.
  void OnCreate() override;
  /// InstantiateAnimalName, then DownloadEnglishAssets.
  void OnBegin() override;
  /// Reports the English pack once it has succeeded (then lists its clips); logs an error every frame while it
  /// has failed.
  void OnFrame() override;

  /// Starts loading both templates side by side; each successful one is copied, kept and made persistent;
  /// any other outcome logs "Error Load Addressable".
  void InstantiateAnimalName();
  /// Starts the English pack (stored in `handle`) unless it is already downloaded.
  void DownloadEnglishAssets();
  void DownloadMexicanAssets();
  void DownloadPortugeseAssets();
  void DownloadArabicAssets();
  void DownloadRussianAssets();
  void DownloadIndonesianAssets();

 private:
  void LoadTemplate(const Template& reference, Ref<SceneObject>& into);
  AssetHandle DownloadPack(const std::string& label);
  bool duplicate_ = false;
};

}  // namespace Kinnoli
