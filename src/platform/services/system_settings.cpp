// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/system_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/utf8.h"
#include "platform/services/locale.h"

namespace Kinnoli {
namespace {

// The build compiles in its system configuration folder; a build without it reads /etc.
#ifndef KINNOLI_SYSCONFDIR
#define KINNOLI_SYSCONFDIR "/etc"
#endif

constexpr std::uintmax_t kLargestFile = 64 * 1024;  // a few lines; more is not a settings file

enum class Kind { OnOff, Minutes, Level, Games, Language };

/// A name of the file and the parents' corner's preference it sets.
struct Name {
  std::string_view name;
  const char* prefKey;
  Kind kind;
};
constexpr Name kNames[] = {
    {"kiosk", "KioskMode", Kind::OnOff},
    {"play-time", "PlayTimeLimit", Kind::Minutes},
    {"hidden-games", "HiddenEntries", Kind::Games},
    {"music", "MusicVolume", Kind::Level},
    {"voices", "VoicesVolume", Kind::Level},
    {"sounds", "EffectsVolume", Kind::Level},
    {"second-language", "SecondLocaleIDKey", Kind::Language},
    {"tap-mode", "TapMode", Kind::OnOff},
};

std::string Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(" \t\r");
  return std::string(s.substr(first, last - first + 1));
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::optional<int> Number(const std::string& s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

/// The value as the preference store keeps it, or an explanation of what was expected.
std::variant<int, std::string> Value(Kind kind, const std::string& raw, std::string* expected) {
  const std::string v = Lower(raw);
  switch (kind) {
    case Kind::OnOff:
      if (v == "on" || v == "yes" || v == "true" || v == "1") return 1;
      if (v == "off" || v == "no" || v == "false" || v == "0") return 0;
      *expected = "on or off";
      break;
    case Kind::Minutes:
      if (v == "off") return 0;
      if (auto n = Number(v); n && *n >= 0 && *n <= 24 * 60) return *n;
      *expected = "off or minutes per day (10, 20, 30, 60; at most 1440)";
      break;
    case Kind::Level: {
      static constexpr std::string_view kLevels[] = {"off", "low", "medium", "high"};
      for (int i = 0; i < 4; ++i)
        if (v == kLevels[i]) return i;
      *expected = "off, low, medium or high";
      break;
    }
    case Kind::Games: {
      // Menu entries by name, as --list-entries prints them, apart by commas or spaces.
      std::string joined;
      std::string entry;
      auto flush = [&] {
        if (!entry.empty()) joined += (joined.empty() ? "" : ",") + entry;
        entry.clear();
      };
      for (char c : raw) {
        if (c == ',' || c == ' ' || c == '\t') {
          flush();
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
          entry += c;
        } else {
          *expected = "menu entries (kinnoli --list-entries) apart by commas";
          return std::string();
        }
      }
      flush();
      return joined;
    }
    case Kind::Language:
      if (v == "none") return -1;
      if (const int index = Localization::MatchLanguage(v); index >= 0) return index;
      *expected = "none or one of the game's languages (en, id, cmn, es-419, ar, pt-br, ru, fr-fr, de, it, ja, tr, hi)";
      break;
  }
  return std::string();
}

}  // namespace

SystemSettings SystemSettings::Parse(std::string_view text, const std::string& source) {
  SystemSettings out;
  out.source_ = source;
  int number = 0;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::string body = Trim(line);
    if (body.empty()) continue;
    auto skip = [&](const std::string& why) {
      Log::Warning(source + ":" + std::to_string(number) + ": " + why + "; the line is skipped.");
    };
    const size_t equals = body.find('=');
    if (equals == std::string::npos) {
      skip("no \"name = value\" in " + Utf8::QuotedName(body));
      continue;
    }
    std::string name = Lower(Trim(std::string_view(body).substr(0, equals)));
    const std::string raw = Trim(std::string_view(body).substr(equals + 1));
    bool locked = false;
    if (name.starts_with("lock ") || name.starts_with("lock\t")) {
      locked = true;
      name = Trim(std::string_view(name).substr(5));
    }
    const auto* known =
        std::find_if(std::begin(kNames), std::end(kNames), [&](const Name& n) { return n.name == name; });
    if (known == std::end(kNames)) {
      skip("no setting " + Utf8::QuotedName(name) +
           " (kiosk, play-time, hidden-games, music, voices, sounds, second-language, tap-mode)");
      continue;
    }
    std::string expected;
    std::variant<int, std::string> value = Value(known->kind, raw, &expected);
    if (!expected.empty()) {
      skip(std::string(known->name) + " = " + Utf8::QuotedName(raw) + " is not " + expected);
      continue;
    }
    out.settings_[known->prefKey] = {std::move(value), locked};
  }
  return out;
}

SystemSettings SystemSettings::Read(const std::string& path) {
  SystemSettings none;
  none.source_ = path;
  if (path.empty()) return none;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return none;
  if (ec || status.type() != std::filesystem::file_type::regular) {
    Log::Warning("System settings: " + path + " is not a plain file; no system settings apply.");
    return none;
  }
  if (std::filesystem::file_size(path, ec) > kLargestFile || ec) {
    Log::Warning("System settings: " + path + " is larger than a settings file; no system settings apply.");
    return none;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (!(text << in.rdbuf()) && in.bad()) {
    Log::Warning("System settings: cannot read " + path + "; no system settings apply.");
    return none;
  }
  return Parse(text.str(), path);
}

std::string SystemSettings::DefaultPath() {
  if (const char* env = std::getenv("KINNOLI_SYSTEM_CONF")) return env;
  return std::string(KINNOLI_SYSCONFDIR) + "/kinnoli.conf";
}

// One per run, in its context, as the preference store is.
const SystemSettings& SystemSettings::Current() { return RunContext::Current().Get<SystemSettings>(); }
void SystemSettings::Use(SystemSettings settings) { RunContext::Current().Get<SystemSettings>() = std::move(settings); }

const SystemSettings::Setting* SystemSettings::Find(const std::string& prefKey) const {
  auto it = settings_.find(prefKey);
  return it == settings_.end() ? nullptr : &it->second;
}

bool SystemSettings::Locked(const std::string& prefKey) const {
  const Setting* s = Find(prefKey);
  return s && s->locked;
}

std::size_t SystemSettings::lockedCount() const {
  return static_cast<std::size_t>(
      std::count_if(settings_.begin(), settings_.end(), [](const auto& kv) { return kv.second.locked; }));
}

}  // namespace Kinnoli
