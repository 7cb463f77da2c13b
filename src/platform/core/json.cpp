// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/json.h"

#include <cmath>
#include <cstdio>

#include "platform/core/utf8.h"

namespace Kinnoli::Json {

std::string Quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  char32_t cp = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = Utf8::Next(text, i, cp);
    switch (cp) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Strict readers refuse raw control bytes and broken UTF-8; DEL and C1 are escaped too, so a
        // trace printed to a terminal cannot steer it.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
          out += buf;
        } else {
          Utf8::Append(out, cp);
        }
    }
    i += n;
  }
  out.push_back('"');
  return out;
}

std::string Number(double value) {
  if (!std::isfinite(value)) return "null";
  char buf[64];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", value);
  } else {
    std::snprintf(buf, sizeof buf, "%.6g", value);
  }
  return buf;
}

}  // namespace Kinnoli::Json
