// SPDX-License-Identifier: GPL-3.0-or-later
#include "voice/locale_selector.h"

#include <exception>

#include "app/analytics_init.h"
#include "platform/services/analytics.h"
#include "platform/services/locale.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {
namespace {
constexpr const char* kLocaleKey = "LocaleIDKey";
constexpr const char* kInitiatorTag = "AddressableAssetsInitiator";
constexpr int kLocaleCount = 13;

void StoreLocale(int value) {
  // Setting an unchanged value still traces a pref line; this runs every frame, so skip the no-op.
  if (!Prefs::HasKey(kLocaleKey) || Prefs::GetInt(kLocaleKey) != value)
    Prefs::SetInt(kLocaleKey, value);
  Prefs::Save();
}

/// Takes the voice object's audio source into `into`; warns when the object or its source is missing.
void TakeSource(const Ref<SceneObject>& voice, Ref<AudioSource>& into, const std::string& field) {
  if (!voice) {
    Log::Warning(field + " is missing.");
    return;
  }
  into = voice->Get<AudioSource>();
  if (!into) Log::Warning("AudioSource component not found on " + field + ".");
}
}  // namespace

int LocaleSelector::StartingLocale() {
  // Nothing stored yet (a first start): the device's own language, when it is one of ours.
  return Prefs::HasKey(kLocaleKey) ? Prefs::GetInt(kLocaleKey, 0) : Localization::SystemLocaleIndex();
}

void LocaleSelector::OnBegin() { StartRoutine(StartUp()); }

Routine LocaleSelector::StartUp() {
  localeKeyValue = StartingLocale();
  if (!Prefs::HasKey(kLocaleKey)) {
    if (localeKeyValue != 0)
      Log::Info("LocaleSelector: first start in \"" +
                Localization::AvailableLocales()[static_cast<size_t>(localeKeyValue)].code + "\", the device's language.");
  }
  // A member flag, not a shared one: GCC 12 destroys captures of a co_await operand twice, so they stay trivial.
  startupChangeDone_ = false;
  StartRoutine(SetLocale(localeKeyValue, &startupChangeDone_));
  co_await Until([this] { return startupChangeDone_; });
  co_await Until([] { return AnalyticsInit::IsReady(); });
  LogActiveLocale(localeKeyValue);
  AddressableInitiatorContainer = SceneObject::FindByTag(kInitiatorTag);
  if (!AddressableInitiatorContainer) Log::Warning("AddressableInitiatorContainer not found in the scene.");
}

void LocaleSelector::ChangeLocale(int id) {
  if (!active) StartRoutine(SetLocale(id, nullptr));
}

void LocaleSelector::ChangeLocaleThenUnMute(int id) {
  // An ignored change leaves the waiting one to unmute.
  unmuteWhenApplied_ = true;
  ChangeLocale(id);
}

void LocaleSelector::UnMuteIfWaiting() {
  if (!unmuteWhenApplied_) return;
  unmuteWhenApplied_ = false;
  UnMuteAudioOnPanel();
}

void LocaleSelector::OnEnd() { UnMuteIfWaiting(); }

Routine LocaleSelector::SetLocale(int id, bool* finished) {
  active = true;
  co_await Until([] { return Localization::InitializationDone(); });
  if (id < 0 || id >= static_cast<int>(Localization::AvailableLocales().size())) {
    Log::Error("Locale ID out of range.");
    active = false;  // left set, every later change would be ignored and the panel would be stuck
    UnMuteIfWaiting();
    if (finished) *finished = true;
    co_return;
  }
  Localization::Select(id);
  active = false;
  UnMuteIfWaiting();
  localeKeyValue = id;
  StoreLocale(id);
  co_await Until([] { return AnalyticsInit::IsReady(); });
  LogActiveLocale(id);
  if (finished) *finished = true;
}

void LocaleSelector::LogActiveLocale(int value) {
  if (value < 0 || value >= kLocaleCount || value >= static_cast<int>(locales.size())) {
    Log::Error("Locale key value out of range.");
    return;
  }
  try {
    Analytics::Service().LogEvent("active_locale", {{"locale_index", static_cast<std::int64_t>(value)},
                                                    {"locale_name", locales[static_cast<size_t>(value)]}});
  } catch (const std::exception& e) {
    Log::Error(std::string("Failed to log active_locale event: ") + e.what());
  }
}

void LocaleSelector::OnFrame() {
  StoreLocale(localeKeyValue);
  if (AddressableInitiatorContainer) UpdateAudioComponents();
}

void LocaleSelector::UpdateAudioComponents() {
  try {
    auto* initiator = AddressableInitiatorContainer->Get<AddressableInitiator>();
    if (!initiator) {
      Log::Warning("AddressableInitiator component not found on AddressableInitiatorContainer.");
      return;
    }
    TakeSource(initiator->instantiatedTemplateAnimalName, AnimalNameAudioComponent, "instantiatedTemplateAnimalName");
    TakeSource(initiator->instantiatedTemplateGreat, GreatAudioComponent, "instantiatedTemplateGreat");
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in UpdateAudioComponents: ") + e.what());
  }
}

void LocaleSelector::MuteAudioOnPanel() {
  if (AnimalNameAudioComponent) AnimalNameAudioComponent->enabled = false;
  else Log::Warning("AnimalNameAudioComponent is null.");
  if (GreatAudioComponent) GreatAudioComponent->enabled = false;
  else Log::Warning("GreatAudioComponent is null.");
}

void LocaleSelector::UnMuteAudioOnPanel() {
  if (AnimalNameAudioComponent) AnimalNameAudioComponent->enabled = true;
  else Log::Warning("AnimalNameAudioComponent is null.");
  if (GreatAudioComponent) GreatAudioComponent->enabled = true;
  else Log::Warning("GreatAudioComponent is null.");
}

}  // namespace Kinnoli
