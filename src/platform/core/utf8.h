// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 text from outside (script names, command lines, file names) made safe to write into a trace
// line or a one-line message.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Kinnoli::Utf8 {

/// Decodes the code point at `text[at]` into `cp` and returns how many bytes it took (at least 1 while
/// at < size). A byte sequence that is not UTF-8 yields U+FFFD for each maximal ill-formed part, the
/// way browsers and Python's "replace" read it.
std::size_t Next(std::string_view text, std::size_t at, char32_t& cp);

/// Appends `cp` encoded as UTF-8.
void Append(std::string& out, char32_t cp);

/// `text` with every ill-formed sequence replaced by U+FFFD.
std::string Repaired(std::string_view text);

/// Repaired, and every control character (C0, DEL, C1) written as an escape (\n, \t, \r, \xNN, \uNNNN),
/// so the text stays on one line and cannot steer the terminal it is printed to.
std::string OneLine(std::string_view text);

/// A name for a message: in double quotes, at most `maxChars` characters (then "…"), made OneLine.
inline constexpr std::size_t kQuotedNameChars = 200;
std::string QuotedName(std::string_view name, std::size_t maxChars = kQuotedNameChars);

}  // namespace Kinnoli::Utf8
