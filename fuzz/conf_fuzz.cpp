// SPDX-License-Identifier: GPL-3.0-or-later
// The system-wide settings file and the compiled message catalogues come from outside the game: whatever
// their bytes, reading them never crashes, and what is taken is a setting the game knows, in its range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/services/system_settings.h"
#include "platform/services/translations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    Kinnoli::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const Kinnoli::SystemSettings settings = Kinnoli::SystemSettings::Parse(bytes, "fuzz.conf");
  if (settings.size() > 8) std::abort();  // one a name at most
  for (const char* key : {"KioskMode", "TapMode", "PlayTimeLimit", "MusicVolume", "VoicesVolume", "EffectsVolume",
                          "SecondLocaleIDKey"})
    if (const auto* s = settings.Find(key)) {
      const int* v = std::get_if<int>(&s->value);
      if (!v || *v < -1 || *v > 24 * 60) std::abort();
    }

  Kinnoli::MessageCatalogue catalogue;
  std::string error;
  const bool read = catalogue.Parse(bytes, &error);
  if (read == !error.empty() && !read) std::abort();  // a refusal always says why
  if (!read && !catalogue.messages.empty()) std::abort();
  return 0;
}
