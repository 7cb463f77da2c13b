// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/translations.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/core/log.h"
#include "platform/media/assets.h"
#include "platform/services/locale.h"

namespace Kinnoli {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;

struct Loaded {
  bool ok = false;
  MessageCatalogue catalogue;
};

std::mutex g_mutex;
std::string g_folder;
std::map<std::string, Loaded> g_loaded;  // by file path; entries are never removed, so pointers stay

const Loaded& Load(const std::string& path) {
  auto it = g_loaded.find(path);
  if (it != g_loaded.end()) return it->second;
  Loaded& loaded = g_loaded[path];
  // No asset folder: the search for it has said so already (and --list-entries looks for none).
  if (path.empty()) return loaded;
  std::ifstream in(path, std::ios::binary);
  std::string error = "cannot be read";
  if (in) {
    std::ostringstream bytes;
    bytes << in.rdbuf();
    loaded.ok = loaded.catalogue.Parse(bytes.str(), &error);
  }
  if (!loaded.ok)
    Log::Warning("Translations: the catalogue " + path + " " + error + "; its language shows the English words.");
  return loaded;
}

}  // namespace

bool MessageCatalogue::Parse(std::string_view bytes, std::string* error) {
  messages.clear();
  auto fail = [&](const char* why) {
    messages.clear();
    if (error) *error = why;
    return false;
  };
  if (bytes.size() < 28) return fail("is too short for a catalogue");
  auto word = [&](size_t at, bool swap) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint32_t b = static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
      v |= swap ? b << (24 - 8 * i) : b << (8 * i);
    }
    return v;
  };
  bool swap = false;
  if (word(0, false) != kMagic) {
    swap = true;
    if (word(0, true) != kMagic) return fail("is not a compiled catalogue");
  }
  if (word(4, swap) >> 16 > 1) return fail("has a format this game cannot read");
  const std::uint64_t count = word(8, swap), originals = word(12, swap), translations = word(16, swap);
  const std::uint64_t size = bytes.size();
  if (originals + count * 8 > size || translations + count * 8 > size) return fail("is cut short");
  auto text = [&](std::uint64_t table, std::uint64_t i, std::string_view* out) {
    const std::uint64_t length = word(static_cast<size_t>(table + i * 8), swap);
    const std::uint64_t offset = word(static_cast<size_t>(table + i * 8 + 4), swap);
    // Each text is followed by its NUL.
    if (offset + length >= size) return false;
    *out = bytes.substr(static_cast<size_t>(offset), static_cast<size_t>(length));
    return true;
  };
  for (std::uint64_t i = 0; i < count; ++i) {
    std::string_view source, translation;
    if (!text(originals, i, &source) || !text(translations, i, &translation)) return fail("is cut short");
    if (source.empty()) continue;  // the header
    // A plural entry holds its forms after NULs; the game uses none, so the first form stands.
    source = source.substr(0, source.find('\0'));
    translation = translation.substr(0, translation.find('\0'));
    messages.emplace(std::string(source), std::string(translation));
  }
  return true;
}

std::string Translations::CatalogueName(std::string_view localeCode) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"cmn", "zh"}, {"es-419", "es"}, {"pt-br", "pt_BR"}, {"fr-fr", "fr"}};
  for (const auto& [code, name] : kNames)
    if (code == localeCode) return std::string(name);
  return std::string(localeCode);
}

void Translations::SetFolder(std::string folder) {
  std::lock_guard lock(g_mutex);
  g_folder = std::move(folder);
}

std::string Translations::Folder() {
  std::lock_guard lock(g_mutex);
  if (!g_folder.empty()) return g_folder;
  return Assets::Root().empty() ? std::string() : Assets::Root() + "/locale";
}

std::string Translations::CataloguePath(std::string_view localeCode) {
  const std::string folder = Folder();
  return folder.empty() ? std::string() : folder + "/" + CatalogueName(localeCode) + "/LC_MESSAGES/kinnoli.mo";
}

namespace {
bool OneOfOurs(std::string_view localeCode) {
  for (const Locale& locale : Localization::AvailableLocales())
    if (locale.code == localeCode) return true;
  return false;
}
}  // namespace

const char* Translations::Get(std::string_view localeCode, const char* text) {
  if (!text || !*text || !OneOfOurs(localeCode)) return text;
  const std::string path = CataloguePath(localeCode);
  std::lock_guard lock(g_mutex);
  const Loaded& loaded = Load(path);
  auto it = loaded.catalogue.messages.find(text);
  return it == loaded.catalogue.messages.end() || it->second.empty() ? text : it->second.c_str();
}

bool Translations::Has(std::string_view localeCode, const char* text) {
  if (!text || !OneOfOurs(localeCode)) return false;
  const std::string path = CataloguePath(localeCode);
  std::lock_guard lock(g_mutex);
  const Loaded& loaded = Load(path);
  auto it = loaded.catalogue.messages.find(text);
  return it != loaded.catalogue.messages.end() && !it->second.empty();
}

}  // namespace Kinnoli
