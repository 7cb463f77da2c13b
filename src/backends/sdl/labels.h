// SPDX-License-Identifier: GPL-3.0-or-later
// How a label is shaped: the writing system its letters belong to, and their direction.
#pragma once
#include <string_view>

namespace Kinnoli::Sdl {

/// A label's writing system (an ISO 15924 tag, as the text shaper takes it) and direction.
/// The shaper is told, not left to guess: left alone it joins no Arabic letters and puts Devanagari vowel
/// signs after their consonant.
struct TextScript {
  const char* tag = "Latn";
  bool rightToLeft = false;
  bool operator==(const TextScript& o) const { return std::string_view(tag) == o.tag && rightToLeft == o.rightToLeft; }
};
/// The script with the most letters in `text` (ties: the first seen); Latin when it has none (digits, signs).
TextScript ScriptOf(std::string_view text);

}  // namespace Kinnoli::Sdl
