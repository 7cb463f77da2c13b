// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/services/trace.h"
#include "platform/core/utf8.h"

namespace Kinnoli {
namespace {
std::atomic<int> g_consoleLevel{static_cast<int>(LogLevel::Warning)};
std::atomic<bool> g_consoleOn{true};
std::mutex g_consoleMutex;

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
  if (g_consoleOn && static_cast<int>(level) >= g_consoleLevel) {
    // A name from a script may carry a NUL or a terminal escape: the console gets one clean line.
    const std::string line = Utf8::OneLine(text);
    std::lock_guard lock(g_consoleMutex);
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
  }
}

void Log::SetConsoleLevel(LogLevel level) { g_consoleLevel = static_cast<int>(level); }
void Log::SetConsoleEnabled(bool on) { g_consoleOn = on; }

}  // namespace Kinnoli
