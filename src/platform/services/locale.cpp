// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/locale.h"

#include <algorithm>
#include <cctype>

#include "platform/core/context.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace Kinnoli {
namespace {
constexpr double kDefaultInitializationSeconds = 0.1;

struct SelectionListener {
  std::function<void()> call;
  std::weak_ptr<const bool> owner;
  bool owned = false;
  bool Alive() const { return !owned || !owner.expired(); }
};

// The run's language choice, who hears of a change, and what the device prefers.
struct LocaleState {
  int selected = 0;
  std::vector<SelectionListener> listeners;
  double initSeconds = kDefaultInitializationSeconds;
  std::vector<std::string> systemLanguages;
};
LocaleState& Locales() { return RunContext::Current().Get<LocaleState>(); }

/// The language part of a tag ("de" of "de_DE.UTF-8", "pt" of "pt-BR"), lower case.
std::string LanguageOf(std::string_view tag) {
  const size_t end = tag.find_first_of("-_.@");
  std::string language(tag.substr(0, end));
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return language;
}
}  // namespace

const std::vector<Locale>& Localization::AvailableLocales() {
  static const std::vector<Locale> locales = {
      {"en", "English"},        {"id", "Bahasa Indonesia"}, {"cmn", "中文"},       {"es-419", "Español"},
      {"ar", "العربية", true},  {"pt-br", "Português"},     {"ru", "Русский"},     {"fr-fr", "Français"},
      {"de", "Deutsch"},        {"it", "Italiano"},         {"ja", "日本語"},      {"tr", "Türkçe"},
      {"hi", "हिन्दी"},
  };
  return locales;
}

bool Localization::InitializationDone() {
  const Engine* engine = RunContext::Current().engine();
  return !engine || engine->time() >= Locales().initSeconds - 1e-9;
}

void Localization::SetInitializationSeconds(double seconds) { Locales().initSeconds = std::max(0.0, seconds); }

int Localization::SelectedIndex() { return Locales().selected; }
const Locale& Localization::Selected() { return AvailableLocales()[static_cast<size_t>(Locales().selected)]; }
bool Localization::SelectedIsRightToLeft() { return Selected().rightToLeft; }

void Localization::Select(int index) {
  if (index < 0 || index >= static_cast<int>(AvailableLocales().size())) {
    Log::Warning("Locale index out of range: " + std::to_string(index));
    return;
  }
  if (index == Locales().selected) return;
  Locales().selected = index;
  std::erase_if(Locales().listeners, [](const SelectionListener& l) { return !l.Alive(); });
  // A listener may add listeners (or select again); call the ones present now, each only while alive.
  auto listeners = Locales().listeners;
  for (auto& l : listeners)
    if (l.Alive() && l.call) l.call();
}

void Localization::AddSelectionListener(std::function<void()> listener, LifeToken owner) {
  // Every scene's voice objects add one, and a run may play all afternoon in one language: those of
  // objects that are gone go here too, not only when the language changes.
  std::erase_if(Locales().listeners, [](const SelectionListener& l) { return !l.Alive(); });
  SelectionListener l;
  l.call = std::move(listener);
  l.owned = owner != nullptr;
  l.owner = owner;
  Locales().listeners.push_back(std::move(l));
}

size_t Localization::SelectionListenerCount() { return Locales().listeners.size(); }

void Localization::SetSystemLanguages(std::vector<std::string> languages) { Locales().systemLanguages = std::move(languages); }

int Localization::MatchLanguage(std::string_view tag) {
  // Our codes name a voice ("cmn", "es-419"); the device may name the same language by another tag.
  static constexpr std::pair<std::string_view, std::string_view> kOtherTags[] = {{"zh", "cmn"}, {"in", "id"}};
  std::string language = LanguageOf(tag);
  if (language.empty()) return -1;
  for (const auto& [other, ours] : kOtherTags)
    if (language == other) language = ours;
  const auto& locales = AvailableLocales();
  for (size_t i = 0; i < locales.size(); ++i)
    if (LanguageOf(locales[i].code) == language) return static_cast<int>(i);
  return -1;
}

int Localization::SystemLocaleIndex() {
  for (const std::string& language : Locales().systemLanguages)
    if (int index = MatchLanguage(language); index >= 0) return index;
  return 0;
}

ClipRef Localization::ResolveClip(const std::string& phrase) {
  std::string own = "voice/" + Selected().code + "/" + phrase;
  if (AudioClips::Has(own)) return AudioClips::Get(own);
  std::string english = "voice/en/" + phrase;
  if (AudioClips::Has(english)) return AudioClips::Get(english);
  Log::Warning("No voice clip for '" + phrase + "' in " + Selected().code);
  return nullptr;
}

void Localization::Reset() {
  Locales().selected = 0;
  Locales().listeners.clear();
  Locales().initSeconds = kDefaultInitializationSeconds;
  Locales().systemLanguages.clear();
}

// ---------------------------------------------------------------- LocalizeAudioClipEvent

void LocalizeAudioClipEvent::OnCreate() {
  Localization::AddSelectionListener(
      [this] {
        if (!entry_.empty() && enabledInTree()) Deliver();
      },
      Life());
}

void LocalizeAudioClipEvent::SetEntry(const std::string& phrase) {
  entry_ = phrase;
  Deliver();
}

void LocalizeAudioClipEvent::AddUpdateListener(UpdateListener listener, LifeToken owner) {
  Listener l;
  l.call = std::move(listener);
  l.owned = owner != nullptr;
  l.owner = owner;
  listeners_.push_back(std::move(l));
}

void LocalizeAudioClipEvent::Deliver() {
  ClipRef clip = Localization::ResolveClip(entry_);
  if (!clip) return;
  std::erase_if(listeners_, [](const Listener& l) { return l.owned && l.owner.expired(); });
  auto listeners = listeners_;  // a listener may add listeners
  for (auto& l : listeners)
    if ((!l.owned || !l.owner.expired()) && l.call) l.call(clip);
}

}  // namespace Kinnoli
