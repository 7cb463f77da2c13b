// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/settings.h"

#include "platform/core/context.h"

namespace Kinnoli {

AppSettings& AppSettings::Current() { return RunContext::Current().Get<AppSettings>(); }

}  // namespace Kinnoli
