// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/utf8.h"

#include <cstdint>

namespace Kinnoli::Utf8 {
namespace {

// Marks ill-formed input in Next, but may also be decoded from well-formed text, so callers cannot
// tell the two apart by value alone.
constexpr char32_t kReplacement = 0xFFFD;

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

// Reads the lead byte without a bounds check, so `at` must be below text.size(). On a broken
// sequence it returns only the bytes accepted so far, and the offending byte is read again as the
// next lead: E2 82 41 gives U+FFFD with length 2, then 'A'.
std::size_t Next(std::string_view text, std::size_t at, char32_t& cp) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  int more = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte; later ones are always 80..BF
  // C0 and C1 are left out because they could only encode values below 0x80, which take one byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    cp = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    cp = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    cp = kReplacement;
    return 1;
  }
  std::size_t i = at + 1;
  for (int k = 0; k < more; ++k, ++i) {
    if (i >= text.size() || byte(i) < low || byte(i) > high) {
      cp = kReplacement;
      return i - at;
    }
    cp = (cp << 6) | (byte(i) & 0x3Fu);
    // The narrowed limits hold for the second byte only, so they widen again before the third.
    low = 0x80;
    high = 0xBF;
  }
  return i - at;
}

// The length follows the value: U+20AC is below 0x10000 and becomes E2 82 AC. The value is not
// validated.
void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The result can outgrow the reserved size, since one bad byte becomes the three bytes of U+FFFD.
std::string Repaired(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char32_t cp = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = Next(text, i, cp);
    if (cp == kReplacement) Append(out, cp);
    else out.append(text.substr(i, n));  // a real U+FFFD is copied as it stands too
    i += n;
  }
  return out;
}

std::string OneLine(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  char32_t cp = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = Next(text, i, cp);
    i += n;
    if (!IsControl(cp)) {
      Append(out, cp);
    } else if (cp == '\n') {
      out += "\\n";
    } else if (cp == '\t') {
      out += "\\t";
    } else if (cp == '\r') {
      out += "\\r";
    } else if (cp < 0x80) {
      out += std::string("\\x") + kHex[cp >> 4] + kHex[cp & 0xF];
    } else {
      out += std::string("\\u00") + kHex[cp >> 4] + kHex[cp & 0xF];
    }
  }
  return out;
}

// Counts decoded characters before escaping, so escapes can make the result longer than maxChars.
// The cut falls between whole Next steps and never splits a character.
std::string QuotedName(std::string_view name, std::size_t maxChars) {
  std::size_t end = 0, chars = 0;
  char32_t cp = 0;
  while (end < name.size() && chars < maxChars) {
    end += Next(name, end, cp);
    ++chars;
  }
  std::string out = "\"" + OneLine(name.substr(0, end));
  if (end < name.size()) out += "…";
  return out + "\"";
}

}  // namespace Kinnoli::Utf8
