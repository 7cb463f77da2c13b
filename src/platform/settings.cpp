/*
 * Builds the single settings object on first call and shares it.
 */
#include "platform/settings.h"

namespace Kinnoli {

AppSettings& AppSettings::Current() {
  static AppSettings settings;
  return settings;
}

}  // namespace Kinnoli
