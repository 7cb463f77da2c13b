// SPDX-License-Identifier: GPL-3.0-or-later
// Rich-text size tags in label text ("1<size=30>ST</size>"): the label font draws one size, so the tags go
// and their text stays.
#pragma once
#include <string>

namespace Kinnoli::Sdl {

/// `text` without its `<size=...>` and `</size>` tags; anything else, an unclosed tag too, is kept.
std::string WithoutMarkup(const std::string& text);

}  // namespace Kinnoli::Sdl
