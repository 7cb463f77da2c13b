// SPDX-License-Identifier: GPL-3.0-or-later
// The device's preferred languages, as the desktop states them (LANG, LANGUAGE and the like).
#pragma once
#include <string>
#include <vector>

namespace Kinnoli::Sdl {

/// Most wanted first, each "language" or "language_COUNTRY" ("de_DE"); empty when the device names none.
/// Needs no window: headless runs ask too.
std::vector<std::string> SystemLanguages();

}  // namespace Kinnoli::Sdl
