// SPDX-License-Identifier: GPL-3.0-or-later
#include "backends/sdl/fonts.h"

#if KINNOLI_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#else
#include <SDL_ttf.h>

#include <filesystem>
#endif

#include <algorithm>
#include <cctype>
#include <vector>

#include "backends/sdl/text_runs.h"
#include "platform/core/log.h"

namespace Kinnoli::Sdl {
namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which the
// bytes of non-ASCII UTF-8 become where char is signed.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

/// The letters a font must have for `text`: spaces and controls need none.
std::vector<char32_t> Letters(std::string_view text) {
  std::vector<char32_t> out;
  for (char32_t c : CodePointsOf(text))
    if (c > 0x20 && (c < 0x7F || c > 0x9F) && c != 0x200C && c != 0x200D) out.push_back(c);
  // Sorted and without repeats, so texts made of the same letters ask the same question: "baab"
  // and "ab" both give {a, b}, and the count is of distinct letters, here 2.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

#if KINNOLI_HAVE_FONTCONFIG
// Copies the property's first value, or gives an empty string when there is none. The value itself
// belongs to `p`, so the copy is what may outlive the pattern.
std::string StringOf(FcPattern* p, const char* object) {
  FcChar8* value = nullptr;
  return FcPatternGetString(p, object, 0, &value) == FcResultMatch && value ? reinterpret_cast<char*>(value) : "";
}

/// The match for `pattern` (already parsed; taken over), or nullptr.
FcPattern* Match(FcConfig* config, FcPattern* pattern) {
  // The set-up's rules run before the defaults fill what is still open, so they see what was
  // asked; FcFontMatch expects both steps done.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config, pattern, &result);
  // Destroyed whether or not a font was found, so callers must read what they need from the asked
  // pattern beforehand. The result is theirs to destroy.
  FcPatternDestroy(pattern);
  return found;
}

// Copies everything out of `found` and leaves destroying it to the caller.
FontFile FileOf(FcPattern* found) {
  FontFile f;
  f.path = StringOf(found, FC_FILE);
  f.family = StringOf(found, FC_FAMILY);
  int index = 0;
  if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) f.index = index;
  FcBool embolden = FcFalse;
  f.embolden = FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden;
  return f;
}

#else
/// Without fontconfig (the browser build) the fonts are where Debian puts them, and the page packs them there.
struct KnownFont {
  // In lower case, because it is compared exactly with what FamilyOf returns.
  std::string_view family;
  bool bold;
  const char* path;
};
// The order counts: ForText tries the fonts in it after the asked family, and on a tie the earlier
// one stays.
constexpr KnownFont kKnownFonts[] = {
    {"dejavu sans", true, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"noto color emoji", false, "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"},
    {"droid sans fallback", false, "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"},
    {"lohit devanagari", false, "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf"},
};

// "DejaVu Sans:bold" gives "dejavu sans"; without a colon, find returns npos and the whole pattern
// is the family.
std::string FamilyOf(const std::string& pattern) { return Lower(pattern.substr(0, pattern.find(':'))); }
bool AsksBold(const std::string& pattern) { return Lower(pattern).find(":bold") != std::string::npos; }

FontFile Known(const KnownFont& k, const std::string& pattern) {
  FontFile f;
  std::error_code ec;
  // The error code keeps exists from throwing; a missing file gives an empty FontFile, which tests
  // false.
  if (!std::filesystem::exists(k.path, ec)) return f;
  f.path = k.path;
  f.family = std::string(k.family);
  f.embolden = AsksBold(pattern) && !k.bold;
  return f;
}
#endif

}  // namespace

#if KINNOLI_HAVE_FONTCONFIG
namespace {
/// The system's set-up, read once for the run and let go at its end (fontconfig frees what it read only then).
FcConfig* SystemSetUp() {
  struct Session {
    Session() {
      // `config` stays null when fontconfig does not start; both lookups check for that and then
      // find no font.
      if (FcInit()) config = FcConfigGetCurrent();
      else Log::Warning("Fonts: fontconfig did not start; no fonts are found.");
    }
    ~Session() {
      if (config) FcFini();
    }
    FcConfig* config = nullptr;
  };
  // A function-local static is built once, even with several threads: a second caller waits until
  // the first has finished reading. ReadSystemSetUp relies on this.
  static Session session;
  return session.config;
}
}  // namespace

void FontFinder::ReadSystemSetUp() { SystemSetUp(); }

FontFinder::FontFinder(const std::string& configFile) {
  if (configFile.empty()) {
    // Borrowed: `own_` stays false, so the destructor leaves the shared set-up alone for other
    // finders.
    config_ = SystemSetUp();
    return;
  }
  config_ = FcConfigCreate();
  // Set before parsing, so a set-up that fails to load is still destroyed with the finder.
  own_ = true;
  if (!config_ || !FcConfigParseAndLoad(config_, reinterpret_cast<const FcChar8*>(configFile.c_str()), FcTrue) ||
      !FcConfigBuildFonts(config_))
    Log::Warning("Fonts: cannot read the font set-up " + configFile + "; no fonts are found.");
}

FontFinder::~FontFinder() {
  if (own_ && config_) FcConfigDestroy(config_);
}

FontFile FontFinder::ByFamily(const std::string& pattern) {
  if (!config_) return {};
  FcPattern* asked = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!asked) return {};
  // Read now, because Match destroys `asked`.
  const std::string family = Lower(StringOf(asked, FC_FAMILY));
  FcPattern* found = Match(config_, asked);
  if (!found) return {};
  FontFile f = FileOf(found);
  // fontconfig always answers with something; only a font of the asked family is that family's.
  bool same = family.empty();
  FcChar8* name = nullptr;
  // A font may carry several family names, for instance in different languages, so each is
  // compared. A pattern without a family, such as ":bold", accepts whatever was matched.
  for (int i = 0; !same && FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    same = Lower(reinterpret_cast<char*>(name)) == family;
  FcPatternDestroy(found);
  return same ? f : FontFile{};
}

FontFile FontFinder::ForText(const std::string& pattern, std::string_view text, const std::string& language) {
  const std::vector<char32_t> letters = Letters(text);
  // The code points' raw bytes serve as the map key, four per letter: "baab" makes an 8-byte key.
  const std::string key(reinterpret_cast<const char*>(letters.data()), letters.size() * sizeof(char32_t));
  auto known = answers_.find({pattern, language, key});
  if (known != answers_.end()) return known->second;

  FontFile answer;
  if (config_)
    if (FcPattern* asked = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()))) {
      // The letters come first in fontconfig's ranking, then the family, then the language.
      FcCharSet* wanted = FcCharSetCreate();
      for (char32_t c : letters) FcCharSetAddChar(wanted, c);
      FcPatternAddCharSet(asked, FC_CHARSET, wanted);
      // The pattern holds its own reference to the set, so this one can go.
      FcCharSetDestroy(wanted);
      if (!language.empty()) FcPatternAddString(asked, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
      if (FcPattern* found = Match(config_, asked)) {
        FcCharSet* has = nullptr;
        int covered = 0;
        // `has` belongs to `found`, so the letters are counted before that is destroyed.
        if (FcPatternGetCharSet(found, FC_CHARSET, 0, &has) == FcResultMatch)
          for (char32_t c : letters) covered += FcCharSetHasChar(has, c) ? 1 : 0;
        // A match with none of the letters is no answer, but a text of only spaces takes any
        // match.
        if (covered > 0 || letters.empty()) {
          answer = FileOf(found);
          answer.covered = covered;
        }
        FcPatternDestroy(found);
      }
    }
  // Set even when no font was found, so the caller can compare: letters 3 with covered 2 means one
  // is missing.
  answer.letters = static_cast<int>(letters.size());
  // Failures are kept too, so an unanswerable question is not searched again.
  answers_[{pattern, language, key}] = answer;
  return answer;
}

#else
void FontFinder::ReadSystemSetUp() {}  // nothing to read: the fonts' places are known

FontFinder::FontFinder(const std::string& configFile) {
  if (!configFile.empty()) Log::Warning("Fonts: no fontconfig in this build; " + configFile + " is not read.");
}

FontFinder::~FontFinder() = default;

FontFile FontFinder::ByFamily(const std::string& pattern) {
  const std::string family = FamilyOf(pattern);
  for (const KnownFont& k : kKnownFonts)
    if (k.family == family) return Known(k, pattern);
  return {};
}

FontFile FontFinder::ForText(const std::string& pattern, std::string_view text, const std::string& language) {
  const std::vector<char32_t> letters = Letters(text);
  const std::string key(reinterpret_cast<const char*>(letters.data()), letters.size() * sizeof(char32_t));
  auto known = answers_.find({pattern, language, key});
  if (known != answers_.end()) return known->second;
  // The asked family first, then the others in turn: the first with the most letters.
  std::vector<const KnownFont*> order;
  // The asked family goes to the front and the others keep the table's order.
  for (const KnownFont& k : kKnownFonts)
    if (k.family == FamilyOf(pattern)) order.insert(order.begin(), &k);
    else order.push_back(&k);
  FontFile answer;
  for (const KnownFont* k : order) {
    FontFile f = Known(*k, pattern);
    // The size is of no account here, as only the presence of glyphs is asked. Before SDL_ttf is
    // started no font is opened.
    TTF_Font* font = f && TTF_WasInit() ? TTF_OpenFont(f.path.c_str(), 12) : nullptr;
    if (!font) continue;
    for (char32_t c : letters) f.covered += TTF_GlyphIsProvided32(font, c) ? 1 : 0;
    TTF_CloseFont(font);
    // Strictly more, so a tie stays with the earlier font: of 5 letters, if the asked family has 3
    // and the next also 3, the asked one stays; a later one with all 5 replaces it and ends the
    // search.
    if (f.covered > answer.covered || (!answer && letters.empty())) answer = f;
    if (answer.covered == static_cast<int>(letters.size())) break;
  }
  answer.letters = static_cast<int>(letters.size());
  answers_[{pattern, language, key}] = answer;
  return answer;
}

#endif

std::string FontFinder::LanguageFor(std::string_view script, std::string_view readerLanguage) {
  static constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
      {"Latn", "en"}, {"Cyrl", "ru"}, {"Grek", "el"}, {"Arab", "ar"}, {"Hebr", "he"}, {"Deva", "hi"},
      {"Hira", "ja"}, {"Kana", "ja"}, {"Hang", "ko"}, {"Thai", "th"}, {"Beng", "bn"}, {"Taml", "ta"},
  };
  // Han is handled apart from the table because its language depends on the reader; the table's
  // scripts each have a fixed one, so kana is Japanese for everyone.
  if (script == "Hani") return readerLanguage.starts_with("ja") ? "ja" : "zh-cn";
  for (const auto& [s, language] : kLanguages)
    if (s == script) return std::string(language);
  return {};
}

}  // namespace Kinnoli::Sdl
