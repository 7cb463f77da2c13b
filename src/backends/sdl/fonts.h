// SPDX-License-Identifier: GPL-3.0-or-later
// Font files found through fontconfig: by family, and for a text by the letters it needs and its language,
// wherever the system keeps its fonts.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <tuple>

typedef struct _FcConfig FcConfig;

namespace Kinnoli::Sdl {

struct FontFile {
  std::string path;  ///< empty: no font
  int index = 0;     ///< the face inside a font collection (.ttc)
  std::string family;
  bool embolden = false;  ///< bold was asked for and the face is not: it is to be drawn thicker
  int letters = 0;  ///< letters of the text asked about (spaces and controls not counted)
  int covered = 0;  ///< of those, how many the font has
  explicit operator bool() const { return !path.empty(); }
};

class FontFinder {
 public:
  /// The system's font set-up, or the one `configFile` (a fontconfig file) describes.
  explicit FontFinder(const std::string& configFile = {});
  ~FontFinder();
  /// Reads the system's set-up now (some milliseconds), so the first finder need not: safe on another
  /// thread while the window opens, and a finder made meanwhile waits for it.
  static void ReadSystemSetUp();
  FontFinder(const FontFinder&) = delete;
  FontFinder& operator=(const FontFinder&) = delete;

  /// The installed font `pattern` names (fontconfig's form: "DejaVu Sans:bold"), or none when no font of
  /// that family is installed (fontconfig's nearest other family is not taken for it).
  FontFile ByFamily(const std::string& pattern);
  /// The font for `text` in `language` (a tag fontconfig knows: "hi", "ja", "zh-cn"; empty: any): the one with
  /// the most of its letters, of the family `pattern` names when that has them all, else one made for the
  /// language. None when no installed font has any of them. Answers are kept per question.
  FontFile ForText(const std::string& pattern, std::string_view text, const std::string& language);

  /// fontconfig's language tag for text in `script` (ISO 15924) when the reader's language is
  /// `readerLanguage` (a locale code: "ja", "cmn", "pt-br"): Han is Japanese for a Japanese reader, Chinese
  /// for others. Empty for scripts no language stands for.
  static std::string LanguageFor(std::string_view script, std::string_view readerLanguage);

 private:
  // Unused where the build has no fontconfig.
  [[maybe_unused]] FcConfig* config_ = nullptr;
  [[maybe_unused]] bool own_ = false;  // a set-up of its own, let go with this finder
  std::map<std::tuple<std::string, std::string, std::string>, FontFile> answers_;
};

}  // namespace Kinnoli::Sdl
