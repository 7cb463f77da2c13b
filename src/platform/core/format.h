// SPDX-License-Identifier: GPL-3.0-or-later
// Number formatting for log lines: floats with up to 7 significant digits ("1.777778", "5").
#pragma once
#include <cstdio>
#include <string>

namespace Kinnoli {

inline std::string FormatFloat(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

}  // namespace Kinnoli
