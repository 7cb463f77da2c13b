// SPDX-License-Identifier: GPL-3.0-or-later
// The three-level debug log. Lines go to standard error (by level threshold) and to the trace.
#pragma once
#include <string_view>

namespace Kinnoli {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);
  /// Lines below this level are not printed to standard error (they still reach the trace).
  static void SetConsoleLevel(LogLevel level);
  /// Silences the console entirely (benchmarks, tests).
  static void SetConsoleEnabled(bool on);
};

}  // namespace Kinnoli
