// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/settings.h"

namespace Kinnoli {

AppSettings& AppSettings::Current() {
  static AppSettings settings;
  return settings;
}

}  // namespace Kinnoli
