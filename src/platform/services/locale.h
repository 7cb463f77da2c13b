// SPDX-License-Identifier: GPL-3.0-or-later
// Localization: the available locales, its start-up operation, the selected locale, and voice clips resolved for it.
#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/audio.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace Kinnoli {

/// One locale's row of a table of on-screen words, keyed by the locale's code ("en", "pt-br").
template <class Words>
struct LocaleRow {
  const char* code;
  Words words;
};

/// The words of the row whose code is `code`; the first row (English) for a code the table lacks.
template <class Words, std::size_t N>
const Words& WordsFor(const std::array<LocaleRow<Words>, N>& table, std::string_view code) {
  static_assert(N > 0, "a table of words has at least its English row");
  for (const LocaleRow<Words>& row : table)
    if (code == row.code) return row.words;
  return table[0].words;
}

struct Locale {
  std::string code;  ///< voice folder, asset label and locale identifier ("en", "pt-br")
  std::string name;  ///< the language's own name, in its own script
  bool rightToLeft = false;  ///< written right to left (Arabic): panels mirror, text runs from the right
};

class Localization {
 public:
  /// The 13 locales in menu order: en, id, cmn, es-419, ar, pt-br, ru, fr-fr, de, it, ja, tr, hi.
  static const std::vector<Locale>& AvailableLocales();

  /// False until the start-up operation (reading the locale tables) has finished: InitializationSeconds of
  /// game time after the run began (the main loop's clock). True when no main loop runs.
  static bool InitializationDone();
  /// How long the start-up operation takes, in game seconds (default 0.1).
  static void SetInitializationSeconds(double seconds);

  static int SelectedIndex();
  static const Locale& Selected();
  /// True when the selected locale is written right to left: layouts mirror for it.
  static bool SelectedIsRightToLeft();
  /// Selects a locale; out of range: a warning and nothing changes. When the locale actually changes, the
  /// selection listeners are called at once, in the order they were added.
  static void Select(int index);
  /// `listener` is dropped once `owner` (a component's or object's Life()) is gone; an empty owner keeps it
  /// for the run.
  static void AddSelectionListener(std::function<void()> listener, LifeToken owner);
  /// How many selection listeners are held (tests: the list must not grow with the scenes played).
  static size_t SelectionListenerCount();

  /// The device's preferred languages, most wanted first, as the device names them ("de_DE", "pt-BR", "zh").
  /// The backend sets them at start-up; none set: English is the device's language.
  static void SetSystemLanguages(std::vector<std::string> languages);
  /// The index of the locale a language tag asks for (language part only, case ignored; "zh" is Chinese, "es"
  /// Spanish, "pt" Portuguese, "in" the old tag of Indonesian), or -1 when none of ours is that language.
  static int MatchLanguage(std::string_view tag);
  /// The first of the device's preferred languages that is one of ours; English (0) when none is.
  static int SystemLocaleIndex();

  /// The clip recorded for `phrase` in the selected locale ("voice/<code>/<phrase>"), falling back to English;
  /// nullptr with a warning when neither exists.
  static ClipRef ResolveClip(const std::string& phrase);

  /// English again, no listeners, no system languages, the default start-up length (a new run: tests).
  static void Reset();
};

/// Holds one phrase entry and raises its update event with the entry's clip in the selected locale: each time
/// an entry is set (the same one again included) and again whenever the selected locale changes.
class LocalizeAudioClipEvent : public Component {
 public:
  using UpdateListener = std::function<void(const ClipRef&)>;

  /// Takes `phrase` as the entry and delivers its clip at once (before returning). A phrase with no clip in
  /// the selected locale nor in English delivers nothing (ResolveClip warns).
  void SetEntry(const std::string& phrase);
  const std::string& Entry() const { return entry_; }
  /// Called with every delivered clip; dropped once `owner` is gone (empty owner: as long as this component).
  void AddUpdateListener(UpdateListener listener, LifeToken owner = {});

  /// Subscribes to locale changes; re-deliveries skip while this component is disabled or its object inactive.
  void OnCreate() override;

 private:
  struct Listener {
    UpdateListener call;
    std::weak_ptr<const bool> owner;
    bool owned = false;
  };
  void Deliver();

  std::string entry_;
  std::vector<Listener> listeners_;
};

}  // namespace Kinnoli
