// SPDX-License-Identifier: GPL-3.0-or-later
#include "backends/sdl/system_languages.h"

#include <SDL.h>

namespace Kinnoli::Sdl {

// Copies SDL's locale list, in its order, into strings that outlive it.
std::vector<std::string> SystemLanguages() {
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  // An entry with a null language ends the array; country alone may be null.
  for (const SDL_Locale* l = locales; l->language; ++l)
    out.push_back(l->country ? std::string(l->language) + "_" + l->country : std::string(l->language));
  SDL_free(locales);
  return out;
}

}  // namespace Kinnoli::Sdl
