// SPDX-License-Identifier: GPL-3.0-or-later
#include "backends/sdl/label_markup.h"

namespace Kinnoli::Sdl {

// Scans left to right, copying bytes and jumping past each closed size tag, so
// "1<size=30>ST</size>" gives "1ST".
std::string WithoutMarkup(const std::string& text) {
  if (text.find('<') == std::string::npos) return text;
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 6, "<size=") == 0 || text.compare(i, 7, "</size>") == 0) {
      size_t close = text.find('>', i);
      if (close != std::string::npos) {
        i = close + 1;
        continue;
      }
    }
    // An unclosed tag lands here too, so the index still advances.
    out += text[i++];
  }
  return out;
}

}  // namespace Kinnoli::Sdl
