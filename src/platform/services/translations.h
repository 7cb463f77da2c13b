// SPDX-License-Identifier: GPL-3.0-or-later
// The words on screen in each language, read at run time from the compiled message catalogues (.mo) that
// the build makes from po/: one catalogue per language in the asset folder, read by our own small reader,
// so every build (window, page, headless) and every language switch works alike, whatever locales the
// system has installed.
#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Kinnoli {

/// Marks a text for the message template (xgettext --keyword=N_) without translating it.
#define N_(text) text

/// One compiled catalogue: the translation of each message, keyed by its source text ("context\x04text"
/// for a message with a context).
struct MessageCatalogue {
  std::unordered_map<std::string, std::string> messages;

  /// Reads a compiled catalogue (GNU .mo, either byte order). False, with `error` set, on anything that is
  /// not a whole catalogue; `messages` is then left empty. The header entry (empty source text) is kept out.
  bool Parse(std::string_view bytes, std::string* error = nullptr);
};

class Translations {
 public:
  /// The catalogue's language name for one of our locale codes, as translators and desktops name it:
  /// "cmn" is "zh", "es-419" "es", "pt-br" "pt_BR", "fr-fr" "fr"; the others are their own code.
  static std::string CatalogueName(std::string_view localeCode);
  /// The catalogue file of a locale: FOLDER/NAME/LC_MESSAGES/kinnoli.mo; empty without a folder.
  static std::string CataloguePath(std::string_view localeCode);
  /// The folder of the compiled catalogues; empty: "locale" in the asset folder (Assets::Root()).
  static void SetFolder(std::string folder);
  static std::string Folder();

  /// `text` in the language of `localeCode`: its translation from that language's catalogue, else `text`
  /// itself (also for a code that is none of ours). The pointer stays valid for the run. A catalogue that
  /// cannot be read is a warning, once per file, and its language shows the source (English) words; with
  /// no asset folder at all (already reported by its search) every language shows them, silently.
  static const char* Get(std::string_view localeCode, const char* text);
  /// True when the catalogue of `localeCode` was read and holds a translation of `text`.
  static bool Has(std::string_view localeCode, const char* text);
};

/// A screen's set of words in the language of `localeCode`, made by `Make(localeCode)` once per catalogue
/// read and kept for the run: the catalogues never change during one, and screens ask every frame.
template <class Words, Words (*Make)(std::string_view localeCode)>
const Words& WordsIn(std::string_view localeCode) {
  static std::mutex mutex;
  static std::map<std::string, Words, std::less<>> made;
  const std::string key = Translations::CataloguePath(localeCode) + "|" + std::string(localeCode);
  std::lock_guard lock(mutex);
  auto it = made.find(key);
  if (it == made.end()) it = made.emplace(key, Make(localeCode)).first;
  return it->second;
}

}  // namespace Kinnoli
