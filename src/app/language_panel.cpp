// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/language_panel.h"

#include <string>

#include "platform/services/locale.h"
#include "platform/core/log.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {
namespace {

/// Starts the pack download the initiator keeps for `code`, if it keeps one (not every language has a pack).
void DownloadPackFor(const std::string& code) {
  // The component is looked up through the tagged object, so a missing object and an object
  // without the component both end in the warning below.
  SceneObject* holder = SceneObject::FindByTag("AddressableAssetsInitiator");
  auto* init = holder ? holder->Get<AddressableInitiator>() : nullptr;
  if (!init) {
    Log::Warning("LanguagePanel: no AddressableInitiator in the scene; no voice pack fetched for " + code + ".");
    return;
  }
  using Download = void (AddressableInitiator::*)();
  // Each row pairs the initiator's own locale field with the method that fetches that pack. The
  // codes are read through pointers at call time, so they are whatever the initiator holds now.
  const std::pair<const std::string*, Download> packs[] = {
      {&init->EnglishLocale, &AddressableInitiator::DownloadEnglishAssets},
      {&init->SpanishMexicanLocale, &AddressableInitiator::DownloadMexicanAssets},
      {&init->PortugeseLocale, &AddressableInitiator::DownloadPortugeseAssets},
      {&init->ArabicLocale, &AddressableInitiator::DownloadArabicAssets},
      {&init->RussianLocale, &AddressableInitiator::DownloadRussianAssets},
      {&init->IndonesianLocale, &AddressableInitiator::DownloadIndonesianAssets},
  };
  // The first matching row wins. A code that matches no row falls out of the loop without a log
  // line.
  for (const auto& [locale, download] : packs)
    if (*locale == code) {
      (init->*download)();
      return;
    }
}

}  // namespace

void LanguagePanel::OnFrame() {
  MarkSelected();
  MuteWhenKnown();
}

// A selected index that fits no mark, such as -1, hides them all.
void LanguagePanel::MarkSelected() {
  const int selected = Localization::SelectedIndex();
  for (size_t i = 0; i < currentMarks.size(); ++i)
    if (currentMarks[i]) currentMarks[i]->SetActive(static_cast<int>(i) == selected);
}

// Runs every frame, but `muted_` lets it act once per showing.
void LanguagePanel::MuteWhenKnown() {
  if (muted_ || !selector || !owner().activeInTree()) return;
  // Muting before the selector has found the voices would only warn and leave them loud.
  if (!selector->AnimalNameAudioComponent || !selector->GreatAudioComponent) return;
  selector->MuteAudioOnPanel();
  muted_ = true;
}

// The panel must be active first: MuteWhenKnown does nothing while its owner is hidden.
void LanguagePanel::Open() {
  owner().SetActive(true);
  MarkSelected();
  MuteWhenKnown();
}

// An index out of range returns early: the panel stays open and the voices stay as they are.
void LanguagePanel::ChooseLanguage(int index) {
  const auto& locales = Localization::AvailableLocales();
  if (index < 0 || index >= static_cast<int>(locales.size())) {
    Log::Warning("LanguagePanel: no locale " + std::to_string(index) + ".");
    return;
  }
  // `muted_` must be read before Hide clears it. If the voices were muted here, the selector takes
  // over the unmuting, since Hide does none.
  if (!selector) Log::Warning("LanguagePanel: no LocaleSelector; the language stays as it was.");
  else if (muted_) selector->ChangeLocaleThenUnMute(index);
  else selector->ChangeLocale(index);
  DownloadPackFor(locales[static_cast<size_t>(index)].code);
  Hide();
}

// Unmuting comes before Hide, which forgets that the voices were muted.
void LanguagePanel::Close() {
  if (muted_ && selector) selector->UnMuteAudioOnPanel();
  Hide();
}

// Clearing `muted_` lets the next showing mute again. The sound itself is not touched, so each
// caller settles that first.
void LanguagePanel::Hide() {
  muted_ = false;
  owner().SetActive(false);
}

}  // namespace Kinnoli
