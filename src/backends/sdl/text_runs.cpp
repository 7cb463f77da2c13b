// SPDX-License-Identifier: GPL-3.0-or-later
#include "backends/sdl/text_runs.h"

#include <harfbuzz/hb.h>  // by its folder: the browser build has no include path of HarfBuzz's own
#if KINNOLI_HAVE_FRIBIDI
#include <fribidi.h>
#endif

#include <algorithm>
#include <limits>

namespace Kinnoli::Sdl {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> points;
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    bool ok = n != 0 && i + n <= s.size();
    for (size_t k = 1; ok && k < n; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are as malformed as a cut sequence.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && cp >= kLeast[n] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    points.push_back(ok ? cp : kReplacement);
    i += ok ? n : 1;
  }
  return points;
}

/// Japanese writes kana and Han side by side: one run, so one font and one shaping call serve the word.
hb_script_t Grouped(hb_script_t s) {
  return s == HB_SCRIPT_HIRAGANA || s == HB_SCRIPT_KATAKANA ? HB_SCRIPT_HAN : s;
}

bool Real(hb_script_t s) { return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN; }

/// Each point's script, with the neutral ones (digits, spaces, marks) given their neighbours'.
std::vector<hb_script_t> Scripts(const std::vector<char32_t>& points) {
  hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
  std::vector<hb_script_t> scripts(points.size());
  for (size_t i = 0; i < points.size(); ++i) scripts[i] = hb_unicode_script(funcs, points[i]);
  hb_script_t last = HB_SCRIPT_INVALID;
  for (hb_script_t& s : scripts) {
    if (Real(s)) last = s;
    else if (last != HB_SCRIPT_INVALID) s = last;
  }
  // Neutrals at the start take the first real script after them; a line with none is Latin.
  auto first = std::find_if(scripts.begin(), scripts.end(), Real);
  const hb_script_t lead = first != scripts.end() ? *first : HB_SCRIPT_LATIN;
  for (auto it = scripts.begin(); it != first; ++it) *it = lead;
  return scripts;
}

std::string Encode(const std::vector<char32_t>& points, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) {
    const char32_t c = points[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Tag(hb_script_t s) {
  char tag[5];
  hb_tag_to_string(hb_script_to_iso15924_tag(s), tag);
  tag[4] = '\0';
  return tag;
}

struct Levels {
  std::vector<int> levels;  // embedding level of each point: odd is right to left
  bool rightToLeft = false;  // the line's own direction
};

#if KINNOLI_HAVE_FRIBIDI
Levels Resolve(const std::vector<char32_t>& points) {
  Levels out;
  out.levels.assign(points.size(), 0);
  if (points.empty()) return out;
  const auto n = static_cast<FriBidiStrIndex>(points.size());
  std::vector<FriBidiChar> chars(points.begin(), points.end());
  std::vector<FriBidiCharType> types(points.size());
  std::vector<FriBidiBracketType> brackets(points.size());
  std::vector<FriBidiLevel> levels(points.size(), 0);
  fribidi_get_bidi_types(chars.data(), n, types.data());
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  FriBidiParType base = FRIBIDI_PAR_ON;  // from the first strong letter
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0)
    return out;  // out of memory: plain left-to-right is still readable
  out.rightToLeft = base == FRIBIDI_PAR_RTL;
  // The end of a line: its trailing spaces go back to the line's own level, as reordering expects.
  const FriBidiLevel baseLevel = FRIBIDI_DIR_TO_LEVEL(base);
  for (size_t i = points.size(); i-- > 0 && FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(types[i]);) levels[i] = baseLevel;
  out.levels.assign(levels.begin(), levels.end());
  return out;
}
#else
// Without FriBidi (the browser build): the line takes the direction of its first letter's script, and in a
// right-to-left line, digits and left-to-right letters keep their own order.
Levels Resolve(const std::vector<char32_t>& points) {
  Levels out;
  hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
  auto ltrLetterOrDigit = [&](char32_t c) {
    if (hb_unicode_general_category(funcs, c) == HB_UNICODE_GENERAL_CATEGORY_DECIMAL_NUMBER) return true;
    const hb_script_t s = hb_unicode_script(funcs, c);
    return Real(s) && hb_script_get_horizontal_direction(s) == HB_DIRECTION_LTR;
  };
  for (char32_t c : points) {
    const hb_script_t s = hb_unicode_script(funcs, c);
    if (!Real(s)) continue;
    out.rightToLeft = hb_script_get_horizontal_direction(s) == HB_DIRECTION_RTL;
    break;
  }
  out.levels.assign(points.size(), out.rightToLeft ? 1 : 0);
  if (out.rightToLeft)
    for (size_t i = 0; i < points.size(); ++i)
      if (ltrLetterOrDigit(points[i])) out.levels[i] = 2;
  return out;
}
#endif

}  // namespace

std::vector<char32_t> CodePointsOf(std::string_view text) { return Decode(text); }

namespace {
/// Letters of the scripts written without spaces between words: kana, Han and their full-width signs.
bool WrittenWithoutSpaces(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}
/// What closes a phrase in Chinese and Japanese, so no line starts with it.
bool ClosesAPhrase(char32_t c) {
  static constexpr char32_t kClosing[] = {0x3001, 0x3002, 0x300D, 0x300F, 0x3011, 0x30FB, 0x30FC, 0xFF01,
                                          0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0x3041, 0x3043,
                                          0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x30A1,
                                          0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7};
  return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}
/// What opens a phrase, so no line ends with it.
bool OpensAPhrase(char32_t c) { return c == 0x300C || c == 0x300E || c == 0x3010 || c == 0xFF08; }
}  // namespace

std::vector<std::string> LineParts(std::string_view text) {
  const std::vector<char32_t> points = Decode(text);
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const bool last = i + 1 == points.size();
    bool breakAfter = last;
    if (!last) {
      const char32_t c = points[i], next = points[i + 1];
      if (c == ' ' && next != ' ') breakAfter = true;
      else if (WrittenWithoutSpaces(c) && WrittenWithoutSpaces(next) && !ClosesAPhrase(next) && !OpensAPhrase(c))
        breakAfter = true;
    }
    if (breakAfter) {
      parts.push_back(Encode(points, from, i + 1));
      from = i + 1;
    }
  }
  return parts;
}


std::vector<TextRun> VisualRuns(std::string_view line) {
  const std::vector<char32_t> points = Decode(line);
  if (points.empty()) return {};
  const Levels bidi = Resolve(points);
  const std::vector<hb_script_t> scripts = Scripts(points);

  struct Logical {
    size_t from, to;  // points
    int level;
    hb_script_t script;
  };
  std::vector<Logical> runs;
  for (size_t i = 0; i < points.size(); ++i) {
    if (!runs.empty() && runs.back().level == bidi.levels[i] && Grouped(runs.back().script) == Grouped(scripts[i]))
      runs.back().to = i + 1;
    else
      runs.push_back({i, i + 1, bidi.levels[i], scripts[i]});
  }
  // Reversing every stretch at or above each level, from the highest down to the lowest odd one, puts the
  // runs in screen order.
  int highest = 0, lowestOdd = std::numeric_limits<int>::max();
  for (const Logical& r : runs) {
    highest = std::max(highest, r.level);
    if (r.level % 2) lowestOdd = std::min(lowestOdd, r.level);
  }
  for (int level = highest; level >= lowestOdd && level > 0; --level)
    for (size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < runs.size() && runs[j].level >= level) ++j;
      std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }

  std::vector<TextRun> out;
  out.reserve(runs.size());
  for (const Logical& r : runs) {
    TextRun t;
    t.text = Encode(points, r.from, r.to);
    t.script = Tag(r.script);
    t.rightToLeft = r.level % 2 != 0;
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace Kinnoli::Sdl
