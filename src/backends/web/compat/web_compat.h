// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser toolchain's libc++ lacks and the game uses: floating-point from_chars/to_chars and
// std::bit_cast. Force-included into every file of the web build only; each piece steps aside once the
// library has it.
#pragma once
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
To bit_cast(const From& from) noexcept {
  To to;
  std::memcpy(&to, &from, sizeof(To));
  return to;
}
#endif

namespace web_compat {
// from_chars' grammar: an optional '-', then digits, '.', exponent, or inf/nan; no spaces, no '+', no 0x.
template <class T, class Parse>
from_chars_result FromChars(const char* first, const char* last, T& value, Parse parse) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || *p == '+' || *p == ' ' || (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')))
    return {first, errc::invalid_argument};
  const string text(first, last);  // strtod wants an ending NUL
  char* end = nullptr;
  errno = 0;
  const T parsed = parse(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc{}};
}

// The shortest "%g" text that reads back as the same value.
template <class T>
to_chars_result ToChars(char* first, char* last, T value, int maxDigits) {
  char buf[64];
  int n = 0;
  for (int digits = 1; digits <= maxDigits; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (static_cast<T>(std::strtod(buf, nullptr)) == value) break;
  }
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, errc{}};
}
}  // namespace web_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return web_compat::FromChars(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return web_compat::FromChars(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return web_compat::ToChars(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return web_compat::ToChars(first, last, value, 17);
}

}  // namespace std
