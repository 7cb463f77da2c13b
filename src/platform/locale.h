// Localization: the available locales, the selected one, and clip entries resolved for it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace Kinnoli {

struct Locale {
  std::string code;  ///< voice folder and locale identifier ("en", "pt-br")
  std::string name;  ///< the language's own name
};

class Localization {
 public:
  static const std::vector<Locale>& AvailableLocales();
  static int SelectedIndex();
  static const Locale& Selected();
  /// Selects a locale; listeners hear of it (a voice object re-delivers its last entry).
  static void Select(int index);
  static void AddSelectionListener(std::function<void()> listener);
  /// The clip recorded for `phrase` in the selected locale, falling back to English; nullptr when neither exists.
  static ClipRef ResolveClip(const std::string& phrase);
  static void Reset();
};

}  // namespace Kinnoli
