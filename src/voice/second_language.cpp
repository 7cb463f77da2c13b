// SPDX-License-Identifier: GPL-3.0-or-later
#include "voice/second_language.h"

#include "platform/services/locale.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"

namespace Kinnoli {
namespace {
// Decides whether a phrase is said again in another language and finds the recording for it. The
// choice is kept in Prefs alone: Set writes it, Index reads it back and turns an index outside the
// locale list into kNone. FollowUp asks Index anew for each phrase, so a changed choice counts
// from the next one.
bool IsLocale(int index) { return index >= 0 && index < static_cast<int>(Localization::AvailableLocales().size()); }
}  // namespace

int SecondLanguage::Index() {
  const int stored = Prefs::GetInt(SecondLocaleIDKey, kNone);
  return IsLocale(stored) ? stored : kNone;
}

void SecondLanguage::Set(int index) {
  if (index != kNone && !IsLocale(index)) {
    Log::Warning("SecondLanguage: no locale " + std::to_string(index) + "; the second language stays as it is.");
    return;
  }
  Prefs::SetInt(SecondLocaleIDKey, index);
  Prefs::Save();
}

bool SecondLanguage::IsSpokenName(std::string_view phrase) {
  static constexpr std::string_view kNames[] = {"animal_", "vehicle_", "fruit_", "vegetable_",
                                                "toy_",    "food_",    "number_"};
  // The size test refuses a bare prefix: "animal_duck" is a name, "animal_" is not.
  for (std::string_view prefix : kNames)
    if (phrase.starts_with(prefix) && phrase.size() > prefix.size()) return true;
  return false;
}

ClipRef SecondLanguage::FollowUp(const std::string& phrase) {
  const int second = Index();
  if (second == kNone || second == Localization::SelectedIndex() || !IsSpokenName(phrase)) return nullptr;
  // With German as the second language, "animal_duck" gives "voice/de/animal_duck".
  const std::string name = "voice/" + Localization::AvailableLocales()[static_cast<size_t>(second)].code + "/" + phrase;
  if (!AudioClips::Has(name)) {
    Log::Warning("SecondLanguage: no recording " + name + "; the name is said once.");
    return nullptr;
  }
  return AudioClips::Get(name);
}

}  // namespace Kinnoli
