// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/core/context.h"
#include "platform/services/trace.h"
#include "platform/core/utf8.h"

namespace Kinnoli {
namespace {
// Where this run's log lines go besides the trace.
struct ConsoleSink {
  std::atomic<int> level{static_cast<int>(LogLevel::Warning)};
  std::atomic<bool> on{true};
  std::mutex mutex;  // the analytics worker logs too: its lines and the main loop's never interleave
};

ConsoleSink& Console() { return RunContext::Current().Get<ConsoleSink>(); }

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  Trace::Log(LevelName(level), text);
  ConsoleSink& console = Console();
  if (console.on && static_cast<int>(level) >= console.level) {
    // A name from a script may carry a NUL or a terminal escape: the console gets one clean line.
    const std::string line = Utf8::OneLine(text);
    std::lock_guard lock(console.mutex);
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
  }
}

void Log::SetConsoleLevel(LogLevel level) { Console().level = static_cast<int>(level); }
void Log::SetConsoleEnabled(bool on) { Console().on = on; }

}  // namespace Kinnoli
