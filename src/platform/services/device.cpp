// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/device.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/core/context.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/trace.h"

extern char** environ;

namespace Kinnoli {
namespace {
// What this run knows and was told about the device: data folder, opener, day, kiosk mode.
struct DeviceState {
  int memoryOverride = 0;
  std::string dataDir;
  bool openUrl = false;
  App::Spawner spawner;
  std::optional<LocalDate> dateOverride;
  std::uint64_t dateOverrides = 0;  // Override calls so far: a day watch reads the day again after one
  bool kiosk = false;
  bool kioskHeld = false;
  bool screenSaver = false;
};
DeviceState& Device() { return RunContext::Current().Get<DeviceState>(); }

int ReadMemoryMb() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  long long kb = 0;
  while (in >> key >> kb) {
    if (key == "MemTotal:") return static_cast<int>(kb / 1024);
    in.ignore(1 << 10, '\n');
  }
  return 4096;
}
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of a file:/// address, its %XX escapes undone; "" when an escape is broken or hides a NUL.
std::string FilePathOf(std::string_view url) {
  std::string path;
  for (size_t i = 7; i < url.size(); ++i) {
    if (url[i] != '%') {
      path += url[i];
      continue;
    }
    const int high = i + 2 < url.size() ? HexValue(url[i + 1]) : -1;
    const int low = high < 0 ? -1 : HexValue(url[i + 2]);
    if (low < 0 || (high == 0 && low == 0)) return "";
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return path;
}

// A local page: a file:/// address of an HTML file that is there (the privacy page installed with the game),
// never any other file of the computer.
bool IsLocalPage(std::string_view url) {
  const std::string path = FilePathOf(url);
  std::error_code ec;
  return path.size() > 1 && path.ends_with(".html") && std::filesystem::is_regular_file(path, ec);
}

// An address we are willing to hand to the opener: http(s) with something after the scheme, or a local page;
// and no control characters (a line break could end the address early in whatever the opener hands it to).
// Spaces and shell characters are harmless: the address travels as one argument and no shell sees it.
bool IsPageAddress(std::string_view url) {
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  if (StartsWithNoCase(url, "file:///")) return IsLocalPage(url);
  size_t scheme = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
  return scheme != 0 && url.size() > scheme;
}

// posix_spawnp from an argument vector (no shell), stdin from /dev/null, our other descriptors closed,
// default signal handling and an empty signal mask. A detached thread reaps the child so it never lingers
// as a zombie; the game does not wait for it.
int SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return EINVAL;
#ifdef __EMSCRIPTEN__
  return ENOSYS;  // a browser starts no programs; the page installs its own opener (backends/web)
#else
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
#if defined(POSIX_SPAWN_SETSID) && defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(&files, 3);  // GNU extension, declared with POSIX_SPAWN_SETSID
#endif
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
  flags |= POSIX_SPAWN_SETSID;  // off our terminal: a Ctrl-C in it does not reach the browser
#endif
  posix_spawnattr_setflags(&attr, flags);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &files, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) return rc;
  try {
    std::thread([pid] {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread for the reaper: take back whatever has already ended; the rest is reaped at exit.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    Log::Warning("OpenURL: could not start a reaper for the page opener.");
  }
  return 0;
#endif
}
}  // namespace

int DeviceInfo::systemMemorySize() {
  if (Device().memoryOverride > 0) return Device().memoryOverride;
  static const int real = ReadMemoryMb();
  return real;
}
void DeviceInfo::OverrideMemorySize(int mb) { Device().memoryOverride = mb; }

int App::targetFrameRate() { return RunContext::Current().RunningEngine().targetFrameRate; }
void App::SetTargetFrameRate(int fps) { RunContext::Current().RunningEngine().targetFrameRate = fps; }
void App::Quit() {
  Engine& e = RunContext::Current().RunningEngine();
  if (e.quitRequested) return;
  e.quitRequested = true;
  Trace::Quit();
}
bool App::quitRequested() { return RunContext::Current().RunningEngine().quitRequested; }
void App::CloseRequested() {
  if (Device().kiosk) {
    Log::Info("App: close request ignored (kiosk mode)");
    return;
  }
  Quit();
}
void App::SetKioskMode(bool on) {
  if (Device().kiosk == on) return;
  Device().kiosk = on;
  Log::Info(on ? "App: kiosk mode on" : "App: kiosk mode off");
}
bool App::kioskMode() { return Device().kiosk; }
void App::HoldKioskMode(bool held) { Device().kioskHeld = held; }
bool App::kioskModeHeld() { return Device().kioskHeld; }

void App::SetScreenSaverAllowed(bool on) {
  if (Device().screenSaver == on) return;
  Device().screenSaver = on;
  Log::Info(on ? "App: the screen may sleep" : "App: the screen stays awake");
}
bool App::screenSaverAllowed() { return Device().screenSaver; }
const std::string& App::dataDirectory() { return Device().dataDir; }
void App::SetDataDirectory(std::string dir) { Device().dataDir = std::move(dir); }

bool App::OpenURL(const std::string& url) {
  if (!IsPageAddress(url)) {
    Log::Warning("OpenURL: refused \"" + url + "\" (only http:// and https:// pages and local pages open).");
    return false;
  }
  Trace::Url(url);
  if (!Device().openUrl) return true;
  const std::vector<std::string> argv = {"xdg-open", url};
  int rc = Device().spawner ? Device().spawner(argv) : SpawnDetached(argv);
  if (rc != 0) Log::Warning("OpenURL: could not start xdg-open for " + url + ": " + std::strerror(rc));
  return true;
}
std::string App::FileUrl(const std::string& absolutePath) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : absolutePath) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}
void App::SetOpenUrlEnabled(bool on) { Device().openUrl = on; }
bool App::openUrlEnabled() { return Device().openUrl; }
void App::SetUrlSpawner(Spawner spawner) { Device().spawner = std::move(spawner); }

LocalDate LocalDate::Now() { return Device().dateOverride ? *Device().dateOverride : FromInstant(std::time(nullptr)); }

LocalDate LocalDate::FromInstant(std::time_t utc) {
  std::tm local{};
  if (!localtime_r(&utc, &local)) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void LocalDate::Override(std::optional<LocalDate> date) {
  Device().dateOverride = date;
  ++Device().dateOverrides;
}

bool LocalDayWatch::Due(std::time_t now) const {
  const DeviceState& device = Device();
  if (!read_ || overrides_ != device.dateOverrides) return true;
  return !device.dateOverride && (now < start_ || now >= end_);
}

LocalDate LocalDayWatch::Read(std::time_t now) {
  const DeviceState& device = Device();
  read_ = true;
  overrides_ = device.dateOverrides;
  const LocalDate day = device.dateOverride ? *device.dateOverride : LocalDate::FromInstant(now);
  // The local midnights around `now` (mktime rolls the 32nd over into the next month).
  std::tm local{};
  if (!localtime_r(&now, &local)) {
    start_ = end_ = now;  // read again next time
    return day;
  }
  local.tm_hour = local.tm_min = local.tm_sec = 0;
  local.tm_isdst = -1;
  std::tm next = local;
  ++next.tm_mday;
  start_ = std::mktime(&local);
  end_ = std::mktime(&next);
  if (start_ == -1 || end_ == -1 || end_ <= now) start_ = end_ = now;
  return day;
}

std::string LocalDate::Format(std::string_view pattern) const {
  std::string out;
  char buf[16];
  for (size_t i = 0; i < pattern.size();) {
    if (pattern.substr(i, 4) == "yyyy") {
      std::snprintf(buf, sizeof buf, "%04d", year);
      i += 4;
    } else if (pattern.substr(i, 2) == "MM") {
      std::snprintf(buf, sizeof buf, "%02d", month);
      i += 2;
    } else if (pattern.substr(i, 2) == "dd") {
      std::snprintf(buf, sizeof buf, "%02d", day);
      i += 2;
    } else {
      out += pattern[i++];
      continue;
    }
    out += buf;
  }
  return out;
}

}  // namespace Kinnoli
