// SPDX-License-Identifier: GPL-3.0-or-later
// A line of text cut into runs the shaper can take one at a time: one writing system, one direction, in the
// order they stand on the screen.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Kinnoli::Sdl {

struct TextRun {
  std::string text;           ///< UTF-8 in reading order; the shaper lays its letters out by `rightToLeft`
  std::string script = "Latn";  ///< ISO 15924 tag ("Arab", "Deva", "Hani"), as the shaper takes it
  bool rightToLeft = false;
  bool operator==(const TextRun&) const = default;
};

/// `line` in runs from the left edge to the right, by the Unicode bidirectional algorithm: the line's own
/// direction comes from its first strong letter (left to right when it has none), so Arabic words with
/// digits keep the digits in their order ("12 دقيقة": the word on the left, "12" on its right). Each run's
/// script comes from the Unicode data; digits, spaces, signs and marks take the script of the letters
/// before them (or after, at the start). Kana and Han stay in one run, as Japanese mixes them.
/// Malformed UTF-8 is read as U+FFFD.
std::vector<TextRun> VisualRuns(std::string_view line);

/// The code points of `text` (malformed bytes as U+FFFD).
std::vector<char32_t> CodePointsOf(std::string_view text);

/// `text` cut where a line may break, in reading order; the parts joined give `text` back. A break follows a
/// space (which stays at the end of its part), and falls between two letters of Chinese or Japanese, which
/// have no spaces, but never before the punctuation that closes a phrase there ("、", "：", "ー").
/// Malformed bytes come back as U+FFFD.
std::vector<std::string> LineParts(std::string_view text);

}  // namespace Kinnoli::Sdl
