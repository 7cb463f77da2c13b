// SPDX-License-Identifier: GPL-3.0-or-later
#include "voice/phrase_texts.h"

#include <map>
#include <string>

#include "platform/services/locale.h"
#include "platform/core/log.h"

namespace Kinnoli {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

Table Parse(std::string_view text) {
  Table out;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline gives npos: substr has then taken the whole rest, and the
    // emptied view ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t tab = line.find('\t');
    // A tab at position 0 means an empty key. A key with nothing after its tab is kept, as an
    // empty text.
    if (line.empty() || line.front() == '#' || tab == std::string_view::npos || tab == 0) continue;
    // The first tab splits the line, so later tabs belong to the text; of two lines with the same
    // key, the first one wins.
    out.emplace(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)));
  }
  return out;
}

const Table* TableOf(std::string_view code) {
  // Parsed once, on the first lookup, and not changed afterwards, so the pointers returned from
  // here stay valid.
  static const std::map<std::string, Table, std::less<>> tables = [] {
    std::map<std::string, Table, std::less<>> all;
    for (const PhraseTable& t : PhraseTexts::Tables()) all.emplace(t.code, Parse(t.text));
    return all;
  }();
  auto it = tables.find(code);
  return it == tables.end() ? nullptr : &it->second;
}

}  // namespace

std::string PhraseTexts::In(std::string_view code, std::string_view phrase) {
  const Table* table = TableOf(code);
  if (!table) return {};
  auto it = table->find(phrase);
  return it == table->end() ? std::string() : it->second;
}

std::string PhraseTexts::Text(std::string_view phrase) {
  const std::string& code = Localization::Selected().code;
  // An unknown locale, a missing phrase and a blank text all come back empty and take the same way
  // to English.
  if (std::string own = In(code, phrase); !own.empty()) return own;
  std::string english = In("en", phrase);
  if (english.empty())
    Log::Warning("PhraseTexts: no text for '" + std::string(phrase) + "' in " + code + " nor in en.");
  else if (code != "en")
    Log::Warning("PhraseTexts: no text for '" + std::string(phrase) + "' in " + code + "; the English one stands in.");
  return english;
}

}  // namespace Kinnoli
