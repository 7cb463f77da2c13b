// SPDX-License-Identifier: GPL-3.0-or-later
// Labels: the label fonts and their fallbacks, the script table, and shaping each label in its script.
#include "backends/sdl/labels.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "backends/sdl/emoji.h"
#include "backends/sdl/picture_cache.h"
#include "platform/log.h"

namespace Kinnoli::Sdl {

using namespace Paint;

namespace {
std::vector<std::uint32_t> CodePoints(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    out.push_back(FirstCodePoint(s.substr(i, n)));
    i += n;
  }
  return out;
}
struct ScriptRange {
  std::uint32_t first, last;
  int script;  // index into kScripts
};
constexpr TextScript kScripts[] = {
    {"Latn", false}, {"Cyrl", false}, {"Grek", false}, {"Arab", true}, {"Hebr", true}, {"Syrc", true},
    {"Thaa", true},  {"Nkoo", true},  {"Deva", false}, {"Hani", false}, {"Hira", false}, {"Kana", false},
    {"Hang", false}, {"Thai", false},
};
enum : int { kLatn, kCyrl, kGrek, kArab, kHebr, kSyrc, kThaa, kNkoo, kDeva, kHani, kHira, kKana, kHang, kThai };
// Letters only: digits, spaces, signs and combining marks belong to whatever they stand in.
constexpr ScriptRange kScriptRanges[] = {
    {0x0041, 0x005A, kLatn},   {0x0061, 0x007A, kLatn},   {0x00C0, 0x024F, kLatn},   {0x1E00, 0x1EFF, kLatn},
    {0x0370, 0x03FF, kGrek},   {0x1F00, 0x1FFF, kGrek},   {0x0400, 0x052F, kCyrl},   {0xA640, 0xA69F, kCyrl},
    {0x0590, 0x05FF, kHebr},   {0xFB1D, 0xFB4F, kHebr},   {0x0600, 0x06FF, kArab},   {0x0700, 0x074F, kSyrc},
    {0x0750, 0x077F, kArab},   {0x0780, 0x07BF, kThaa},   {0x07C0, 0x07FF, kNkoo},   {0x0870, 0x08FF, kArab},
    {0xFB50, 0xFDFF, kArab},   {0xFE70, 0xFEFF, kArab},   {0x0900, 0x097F, kDeva},   {0xA8E0, 0xA8FF, kDeva},
    {0x0E00, 0x0E7F, kThai},   {0x1100, 0x11FF, kHang},   {0xAC00, 0xD7AF, kHang},   {0x3040, 0x309F, kHira},
    {0x30A0, 0x30FF, kKana},   {0x31F0, 0x31FF, kKana},   {0xFF66, 0xFF9F, kKana},   {0x2E80, 0x2FDF, kHani},
    {0x3005, 0x3007, kHani},   {0x3400, 0x4DBF, kHani},   {0x4E00, 0x9FFF, kHani},   {0xF900, 0xFAFF, kHani},
    {0x20000, 0x2FFFF, kHani},
};
}  // namespace

TextScript ScriptOf(std::string_view text) {
  int counts[std::size(kScripts)] = {};
  int best = kLatn, bestCount = 0;
  for (std::uint32_t cp : CodePoints(text)) {
    for (const ScriptRange& r : kScriptRanges) {
      if (cp < r.first || cp > r.last) continue;
      if (++counts[r.script] > bestCount) best = r.script, bestCount = counts[r.script];
      break;
    }
  }
  return kScripts[best];
}

int Pictures::LabelFontFor(const std::string& text) {
  if (!ttfStarted_) return -1;
  std::vector<std::uint32_t> letters = CodePoints(text);
  int best = -1, bestCount = -1;
  for (size_t i = 0; i < faces_.size(); ++i) {
    LabelFace& f = faces_[i];
    if (!f.tried) {
      f.tried = true;
      f.probe = TTF_OpenFont(f.path.c_str(), 100);
      if (f.probe)
        f.heightPerPoint = static_cast<float>(TTF_FontHeight(f.probe)) / 100;
      else if (i == 0)
        Log::Warning("Pictures: no label font at " + f.path + " (" + TTF_GetError() +
                          "); labels are drawn as plain bars.");
    }
    if (!f.probe) continue;
    int count = 0;
    for (std::uint32_t cp : letters) count += cp <= 0x20 || TTF_GlyphIsProvided32(f.probe, cp) ? 1 : 0;
    if (count > bestCount) best = static_cast<int>(i), bestCount = count;
    if (count == static_cast<int>(letters.size())) break;
  }
  return best;
}

TTF_Font* Pictures::LabelFont(int face, int pixelHeight) {
  if (face < 0 || face >= static_cast<int>(faces_.size()) || !faces_[static_cast<size_t>(face)].probe) return nullptr;
  const LabelFace& f = faces_[static_cast<size_t>(face)];
  int points = std::max(4, static_cast<int>(std::lround(static_cast<float>(pixelHeight) / f.heightPerPoint)));
  auto it = labelFonts_.find({face, points});
  if (it != labelFonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(f.path.c_str(), points);
  if (font) labelFonts_[{face, points}] = font;
  return font;
}

Pictures::Entry& Pictures::FindLabel(const std::string& text) {
  auto it = labels_.find(text);
  if (it != labels_.end()) return *it->second;
  auto e = std::make_unique<Entry>();
  e->kind = Entry::Kind::Label;
  e->source = text;
  e->face = LabelFontFor(text);
  e->script = ScriptOf(text);
  return *labels_.emplace(text, std::move(e)).first->second;
}

Picture Pictures::Label(const std::string& text, int pixelHeight, Color color) {
  pixelHeight = std::clamp(pixelHeight, 1, kMaxSide);
  Entry& e = FindLabel(text);
  if (!LabelFont(e.face, pixelHeight)) {
    // A bar about as long as the words would be, in their colour, faint.
    int glyphs = 0;
    for (unsigned char ch : text) glyphs += (ch & 0xC0) != 0x80 ? 1 : 0;
    Color faint = Lighter(color, 0.5f);
    faint.a = color.a;
    return Get("shape:rounded_rect", std::max(1, pixelHeight * glyphs * 11 / 20), pixelHeight, faint);
  }
  Look look{Quantize(color.r), Quantize(color.g), Quantize(color.b), Quantize(color.a), 0, false};
  Picture p = Choose(e, 0, pixelHeight, look);
  p.boxW = p.width;
  return p;
}

}  // namespace Kinnoli::Sdl
