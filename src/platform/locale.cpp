/*
 * Keeps the selected locale and its listeners in file-level state, and turns phrases into voice
 * clips for that locale. A change of selection calls the listeners; a LocalizeAudioClipEvent
 * registers as one when created, resolves its stored entry again and passes the clip to its own
 * listeners. Owners are held weakly, so registering does not keep them alive.
 */
#include "platform/locale.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"

namespace Kinnoli {
namespace {
constexpr double kDefaultInitializationSeconds = 0.1;

struct SelectionListener {
  std::function<void()> call;
  std::weak_ptr<const bool> owner;
  // Tells "no owner was given" from "the owner is gone", since an empty weak_ptr also counts as
  // expired.
  bool owned = false;
  bool Alive() const { return !owned || !owner.expired(); }
};

int g_selected = 0;
std::vector<SelectionListener> g_listeners;
double g_initSeconds = kDefaultInitializationSeconds;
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
  // Counts as done when no engine exists. The small tolerance absorbs rounding in the summed frame
  // time.
  return !Engine::HasCurrent() || Engine::Current().time() >= g_initSeconds - 1e-9;
}

void Localization::SetInitializationSeconds(double seconds) { g_initSeconds = std::max(0.0, seconds); }

int Localization::SelectedIndex() { return g_selected; }
const Locale& Localization::Selected() { return AvailableLocales()[static_cast<size_t>(g_selected)]; }
bool Localization::SelectedIsRightToLeft() { return Selected().rightToLeft; }

void Localization::Select(int index) {
  if (index < 0 || index >= static_cast<int>(AvailableLocales().size())) {
    Log::Warning("Locale index out of range: " + std::to_string(index));
    return;
  }
  // Selecting the current locale again notifies nobody.
  if (index == g_selected) return;
  // Set before the calls below, so listeners that resolve clips already see the new locale.
  g_selected = index;
  std::erase_if(g_listeners, [](const SelectionListener& l) { return !l.Alive(); });
  // A listener may add listeners (or select again); call the ones present now, each only while alive.
  auto listeners = g_listeners;
  for (auto& l : listeners)
    if (l.Alive() && l.call) l.call();
}

// A listener with a null owner stays registered until Reset.
void Localization::AddSelectionListener(std::function<void()> listener, LifeToken owner) {
  SelectionListener l;
  l.call = std::move(listener);
  l.owned = owner != nullptr;
  l.owner = owner;
  g_listeners.push_back(std::move(l));
}

// With "pt-br" selected, "hello" is looked up as voice/pt-br/hello, then as voice/en/hello.
ClipRef Localization::ResolveClip(const std::string& phrase) {
  std::string own = "voice/" + Selected().code + "/" + phrase;
  if (AudioClips::Has(own)) return AudioClips::Get(own);
  std::string english = "voice/en/" + phrase;
  if (AudioClips::Has(english)) return AudioClips::Get(english);
  Log::Warning("No voice clip for '" + phrase + "' in " + Selected().code);
  return nullptr;
}

// Also drops the registrations made in OnCreate, so voice objects that already exist no longer
// hear of later selections.
void Localization::Reset() {
  g_selected = 0;
  g_listeners.clear();
  g_initSeconds = kDefaultInitializationSeconds;
}

// ---------------------------------------------------------------- LocalizeAudioClipEvent

void LocalizeAudioClipEvent::OnCreate() {
  // The lambda holds a raw `this`; the Life() token is what stops it from being called once the
  // component is gone.
  Localization::AddSelectionListener(
      [this] {
        if (!entry_.empty() && enabledInTree()) Deliver();
      },
      Life());
}

// Delivers at once, whether or not the object is enabled; only the re-delivery after a locale
// change checks that.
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
  // With no clip the listeners are not called at all, so they never receive a null one.
  if (!clip) return;
  std::erase_if(listeners_, [](const Listener& l) { return l.owned && l.owner.expired(); });
  auto listeners = listeners_;  // a listener may add listeners
  for (auto& l : listeners)
    if ((!l.owned || !l.owner.expired()) && l.call) l.call(clip);
}

}  // namespace Kinnoli
