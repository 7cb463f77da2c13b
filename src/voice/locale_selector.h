// SPDX-License-Identifier: GPL-3.0-or-later
// The language choice: applies the stored locale at start-up, changes it from the language panel, reports it
// to analytics, and mutes the two voice objects while the panel is open.
#pragma once
#include <string>
#include <vector>

#include "platform/media/audio.h"
#include "platform/core/routine.h"

namespace Kinnoli {

class LocaleSelector : public Component {
 public:
  Ref<SceneObject> AddressableInitiatorContainer;  ///< the object tagged "AddressableAssetsInitiator"
  bool active = false;                            ///< a change is waiting for the localization start-up
  int localeKeyValue = 0;                         ///< the applied locale's index; stored as "LocaleIDKey"
  Ref<AudioSource> AnimalNameAudioComponent;
  Ref<AudioSource> GreatAudioComponent;
  /// Analytics names of the locales, by index (Localization::AvailableLocales order).
  std::vector<std::string> locales = {"English", "Indonesia", "Chinese", "Spanish", "Arabic",   "Portuguese", "Russian",
                                      "French",  "German",    "Italian", "Japanese", "Turkish", "Hindi"};

  /// The locale a run starts in: the stored "LocaleIDKey" (as stored, even out of range), or on a first
  /// start the device's language when it is one of ours, else English (0).
  static int StartingLocale();

  /// Starts the start-up routine: apply the stored locale (nothing stored: the device's language, else 0), wait for analytics, report the locale,
  /// find the initiator object (warning when absent).
  void OnBegin() override;
  /// Stores the applied locale (a save is a no-op when nothing changed) and picks up the two voices' sources.
  void OnFrame() override;
  /// Unmutes voices still waiting for a change: they outlive the menu.
  void OnEnd() override;

  /// Starts a change to locale `id` unless one is still waiting for the localization start-up (then ignored).
  void ChangeLocale(int id);
  /// ChangeLocale for voices muted by the panel: they are unmuted once the change has been applied (or
  /// refused), so the new language's re-delivery of the last phrase stays silent. Also when this ends first.
  void ChangeLocaleThenUnMute(int id);
  /// Sends "active_locale" (locale_index, locale_name) for `value`; out of range: an error.
  void LogActiveLocale(int value);
  /// Disables (Mute) or enables (UnMute) both voices' audio sources; a warning for each one not known yet.
  void MuteAudioOnPanel();
  void UnMuteAudioOnPanel();

 private:
  Routine StartUp();
  /// Sets `*finished` (a member: it lives as long as the routine) when it ends, whatever the outcome.
  Routine SetLocale(int id, bool* finished);
  void UpdateAudioComponents();
  void UnMuteIfWaiting();
  bool startupChangeDone_ = false;
  bool unmuteWhenApplied_ = false;
};

}  // namespace Kinnoli
