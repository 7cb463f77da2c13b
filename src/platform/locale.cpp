#include "platform/locale.h"

#include "platform/log.h"

namespace Kinnoli {
namespace {
int g_selected = 0;
std::vector<std::function<void()>> g_listeners;
}  // namespace

const std::vector<Locale>& Localization::AvailableLocales() {
  static const std::vector<Locale> locales = {
      {"en", "English"},        {"id", "Bahasa Indonesia"}, {"cmn", "中文"},       {"es-419", "Español"},
      {"ar", "العربية"},        {"pt-br", "Português"},     {"ru", "Русский"},     {"fr-fr", "Français"},
      {"de", "Deutsch"},        {"it", "Italiano"},         {"ja", "日本語"},      {"tr", "Türkçe"},
      {"hi", "हिन्दी"},
  };
  return locales;
}

int Localization::SelectedIndex() { return g_selected; }
const Locale& Localization::Selected() { return AvailableLocales()[static_cast<size_t>(g_selected)]; }

void Localization::Select(int index) {
  if (index < 0 || index >= static_cast<int>(AvailableLocales().size())) {
    Debug::LogWarning("Locale index out of range: " + std::to_string(index));
    return;
  }
  g_selected = index;
  auto listeners = g_listeners;
  for (auto& f : listeners) f();
}

void Localization::AddSelectionListener(std::function<void()> listener) { g_listeners.push_back(std::move(listener)); }

ClipRef Localization::ResolveClip(const std::string& phrase) {
  std::string own = "voice/" + Selected().code + "/" + phrase;
  if (AudioClips::Has(own)) return AudioClips::Get(own);
  std::string english = "voice/en/" + phrase;
  if (AudioClips::Has(english)) return AudioClips::Get(english);
  Debug::LogWarning("No voice clip for '" + phrase + "' in " + Selected().code);
  return nullptr;
}

void Localization::Reset() {
  g_selected = 0;
  g_listeners.clear();
}

}  // namespace Kinnoli
