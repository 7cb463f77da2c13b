/*
 * Answers device queries from two places: memory size and data folder live in file-level
 * variables, while frame rate and the quit flag belong to the current Engine, so those calls need
 * one.
 */
#include "platform/device.h"

#include <fstream>
#include <sstream>

#include "platform/engine.h"
#include "platform/trace.h"

namespace Kinnoli {
namespace {
int g_memoryOverride = 0;
std::string g_dataDir;

int ReadMemoryMb() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  long long kb = 0;
  // Reads "key number" pairs and drops the rest of each line (the unit). 8192000 kB gives 8000; a
  // failed read falls back to 4096.
  while (in >> key >> kb) {
    if (key == "MemTotal:") return static_cast<int>(kb / 1024);
    in.ignore(1 << 10, '\n');
  }
  return 4096;
}
}  // namespace

int SystemInfo::systemMemorySize() {
  if (g_memoryOverride > 0) return g_memoryOverride;
  // Read once, on the first call without an override.
  static const int real = ReadMemoryMb();
  return real;
}
void SystemInfo::OverrideMemorySize(int mb) { g_memoryOverride = mb; }

int Application::targetFrameRate() { return Engine::Current().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Current().targetFrameRate = fps; }
void Application::Quit() {
  Engine& e = Engine::Current();
  if (e.quitRequested) return;
  e.quitRequested = true;
  Trace::Quit();
}
bool Application::quitRequested() { return Engine::Current().quitRequested; }
const std::string& Application::dataDirectory() { return g_dataDir; }
void Application::SetDataDirectory(std::string dir) { g_dataDir = std::move(dir); }

}  // namespace Kinnoli
