// SPDX-License-Identifier: GPL-3.0-or-later
// Names in two languages: a spoken name is said again, a moment after it ends, in a second language the
// family chose (none by default). Praise and other lines stay in the active language.
#pragma once
#include <string>
#include <string_view>

#include "platform/media/audio.h"

namespace Kinnoli {

class SecondLanguage {
 public:
  static constexpr const char* SecondLocaleIDKey = "SecondLocaleIDKey";  ///< int: locale index, -1 none
  static constexpr int kNone = -1;
  /// Seconds between the end of the name in the active language and the second one.
  static constexpr float kPause = 0.6f;

  /// The stored second locale, or kNone (also for a stored index that is no locale).
  static int Index();
  /// Stores `index` (kNone, or an index of Localization::AvailableLocales()) and saves; other values are
  /// refused with a warning.
  static void Set(int index);
  /// True for the phrases that name something: animals, vehicles, fruits, vegetables, toys, foods, numbers.
  static bool IsSpokenName(std::string_view phrase);
  /// The recording of `phrase` to say after the active language's: nullptr when no second language is
  /// chosen, it is the active one, the phrase is not a name, or that language has no recording of it.
  static ClipRef FollowUp(const std::string& phrase);
};

}  // namespace Kinnoli
