#include "voice/locale_selector.h"

#include <exception>

#include "app/analytics_init.h"
#include "platform/analytics.h"
#include "platform/locale.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {
namespace {
constexpr const char* kLocaleKey = "LocaleIDKey";
constexpr const char* kInitiatorTag = "AddressableAssetsInitiator";
constexpr int kLocaleCount = 13;

void StoreLocale(int value) {
  // Setting an unchanged value still traces a pref line; this runs every frame, so skip the no-op.
  if (!PlayerPrefs::HasKey(kLocaleKey) || PlayerPrefs::GetInt(kLocaleKey) != value)
    PlayerPrefs::SetInt(kLocaleKey, value);
  PlayerPrefs::Save();
}

/// Takes the voice object's audio source into `into`; warns when the object or its source is missing.
void TakeSource(const Ref<GameObject>& voice, Ref<AudioSource>& into, const std::string& field) {
  if (!voice) {
    Debug::LogWarning(field + " is missing.");
    return;
  }
  into = voice->GetComponent<AudioSource>();
  if (!into) Debug::LogWarning("AudioSource component not found on " + field + ".");
}
}  // namespace

void LocaleSelector::Start() { StartRoutine(StartUp()); }

Routine LocaleSelector::StartUp() {
  localeKeyValue = PlayerPrefs::GetInt(kLocaleKey, 0);
  // A member flag, not a shared one: GCC 12 destroys captures of a co_await operand twice, so they stay trivial.
  startupChangeDone_ = false;
  StartRoutine(SetLocale(localeKeyValue, &startupChangeDone_));
  co_await Until([this] { return startupChangeDone_; });
  co_await Until([] { return AnalyticsInit::IsReady(); });
  LogActiveLocale(localeKeyValue);
  AddressableInitiatorContainer = GameObject::FindWithTag(kInitiatorTag);
  if (!AddressableInitiatorContainer) Debug::LogWarning("AddressableInitiatorContainer not found in the scene.");
}

void LocaleSelector::ChangeLocale(int id) {
  if (!active) StartRoutine(SetLocale(id, nullptr));
}

Routine LocaleSelector::SetLocale(int id, bool* finished) {
  active = true;
  co_await Until([] { return Localization::InitializationDone(); });
  if (id < 0 || id >= static_cast<int>(Localization::AvailableLocales().size())) {
    Debug::LogError("Locale ID out of range.");
    active = false;  // left set, every later change would be ignored and the panel would be stuck
    if (finished) *finished = true;
    co_return;
  }
  Localization::Select(id);
  active = false;
  localeKeyValue = id;
  StoreLocale(id);
  co_await Until([] { return AnalyticsInit::IsReady(); });
  LogActiveLocale(id);
  if (finished) *finished = true;
}

void LocaleSelector::LogActiveLocale(int value) {
  if (value < 0 || value >= kLocaleCount || value >= static_cast<int>(locales.size())) {
    Debug::LogError("Locale key value out of range.");
    return;
  }
  try {
    Analytics::Service().LogEvent("active_locale", {{"locale_index", static_cast<std::int64_t>(value)},
                                                    {"locale_name", locales[static_cast<size_t>(value)]}});
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Failed to log active_locale event: ") + e.what());
  }
}

void LocaleSelector::Update() {
  StoreLocale(localeKeyValue);
  if (AddressableInitiatorContainer) UpdateAudioComponents();
}

void LocaleSelector::UpdateAudioComponents() {
  try {
    auto* initiator = AddressableInitiatorContainer->GetComponent<AddressableInitiator>();
    if (!initiator) {
      Debug::LogWarning("AddressableInitiator component not found on AddressableInitiatorContainer.");
      return;
    }
    TakeSource(initiator->instantiatedTemplateAnimalName, AnimalNameAudioComponent, "instantiatedTemplateAnimalName");
    TakeSource(initiator->instantiatedTemplateGreat, GreatAudioComponent, "instantiatedTemplateGreat");
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Exception in UpdateAudioComponents: ") + e.what());
  }
}

void LocaleSelector::MuteAudioOnPanel() {
  if (AnimalNameAudioComponent) AnimalNameAudioComponent->enabled = false;
  else Debug::LogWarning("AnimalNameAudioComponent is null.");
  if (GreatAudioComponent) GreatAudioComponent->enabled = false;
  else Debug::LogWarning("GreatAudioComponent is null.");
}

void LocaleSelector::UnMuteAudioOnPanel() {
  if (AnimalNameAudioComponent) AnimalNameAudioComponent->enabled = true;
  else Debug::LogWarning("AnimalNameAudioComponent is null.");
  if (GreatAudioComponent) GreatAudioComponent->enabled = true;
  else Debug::LogWarning("GreatAudioComponent is null.");
}

}  // namespace Kinnoli
