// SPDX-License-Identifier: GPL-3.0-or-later
// The written form of the spoken phrases, per locale: the same tables the voices are spoken from.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Kinnoli {

/// One locale's table as the game carries it: lines of "key<TAB>text", "#" comments.
struct PhraseTable {
  const char* code;  ///< locale code ("de", "pt-br")
  const char* text;
};

class PhraseTexts {
 public:
  /// `phrase` ("animal_cow") as written in the selected locale; the English text when that locale has none
  /// (with a warning), and empty (with a warning) when English has none either.
  static std::string Text(std::string_view phrase);
  /// `phrase` in locale `code`; empty when that locale has no such phrase.
  static std::string In(std::string_view code, std::string_view phrase);
  /// Every locale's table (built from assets/voice/<code>.tsv).
  static const std::vector<PhraseTable>& Tables();
};

}  // namespace Kinnoli
