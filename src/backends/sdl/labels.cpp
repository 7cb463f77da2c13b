// SPDX-License-Identifier: GPL-3.0-or-later
// Labels: each label cut into runs in screen order, each run in the font that has its letters and shaped in
// its own script and direction, the runs set side by side on one baseline.
#include "backends/sdl/labels.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "backends/sdl/picture_cache.h"
#include "platform/services/locale.h"
#include "platform/core/log.h"

namespace Kinnoli::Sdl {

using namespace Paint;

FontFile Pictures::FontNamed(const std::string& name) {
  if (!name.starts_with("/")) return finder_->ByFamily(name);
  FontFile f;
  f.path = name;
  return f;
}

int Pictures::FaceOf(const FontFile& file) {
  for (size_t i = 0; i < faces_.size(); ++i)
    if (faces_[i].file.path == file.path && faces_[i].file.index == file.index &&
        faces_[i].file.embolden == file.embolden)
      return faces_[i].probe ? static_cast<int>(i) : -1;
  LabelFace f;
  f.file = file;
  if (ttfStarted_) f.probe = TTF_OpenFontIndex(file.path.c_str(), 100, file.index);
  if (f.probe)
    f.heightPerPoint = static_cast<float>(TTF_FontHeight(f.probe)) / 100;
  else
    Log::Warning("Pictures: cannot open the font " + file.path + " (" + TTF_GetError() + ").");
  faces_.push_back(std::move(f));
  return faces_.back().probe ? static_cast<int>(faces_.size() - 1) : -1;
}

int Pictures::MainLabelFace() {
  if (labelFace_ != -2) return labelFace_;
  labelFace_ = -1;
  if (!ttfStarted_) return labelFace_;
  const FontFile file = FontNamed(fonts_.label);
  if (file)
    labelFace_ = FaceOf(file);
  else
    Log::Warning("Pictures: no label font " + fonts_.label +
                 " (fontconfig finds none); each label takes the font fontconfig has for its letters.");
  return labelFace_;
}

std::vector<LabelRun> Pictures::LabelRuns(const std::string& text) {
  std::vector<LabelRun> runs;
  const int label = MainLabelFace();
  for (TextRun& r : VisualRuns(text)) {
    LabelRun run;
    static_cast<TextRun&>(run) = std::move(r);
    if (ttfStarted_) {
      bool all = label >= 0;
      for (char32_t c : CodePointsOf(run.text))
        if (all && c > 0x20) all = TTF_GlyphIsProvided32(faces_[static_cast<size_t>(label)].probe, c);
      if (all) {
        run.face = label;
      } else {
        const std::string language = FontFinder::LanguageFor(run.script, Localization::Selected().code);
        const FontFile file = finder_->ForText(fonts_.label.starts_with("/") ? "" : fonts_.label, run.text, language);
        if (file) run.face = FaceOf(file);
        if (run.face < 0 && std::find(missingScripts_.begin(), missingScripts_.end(), run.script) == missingScripts_.end()) {
          missingScripts_.push_back(run.script);
          Log::Warning("Pictures: no installed font has the letters of \"" + run.text + "\" (script " + run.script +
                       (language.empty() ? std::string() : ", language " + language) +
                       "); text in it is left out, or drawn as a bar. A font for it mends this.");
        }
      }
    }
    runs.push_back(std::move(run));
  }
  return runs;
}

TTF_Font* Pictures::LabelFont(int face, int pixelHeight) {
  if (face < 0 || face >= static_cast<int>(faces_.size()) || !faces_[static_cast<size_t>(face)].probe) return nullptr;
  const LabelFace& f = faces_[static_cast<size_t>(face)];
  int points = std::max(4, static_cast<int>(std::lround(static_cast<float>(pixelHeight) / f.heightPerPoint)));
  auto it = labelFonts_.find({face, points});
  if (it != labelFonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(f.file.path.c_str(), points, f.file.index);
  // A regular face standing in for the bold label font is drawn thicker, so its labels match the others.
  if (font && f.file.embolden) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  if (font) labelFonts_[{face, points}] = font;
  return font;
}

bool Pictures::Drawable(const Entry& e, int pixelHeight) {
  return std::any_of(e.runs.begin(), e.runs.end(), [&](const LabelRun& r) { return LabelFont(r.face, pixelHeight); });
}

namespace {

/// Rows the shaped run reaches above its font's line box. SDL_ttf makes the surface taller than the line
/// when marks stack past it, and moves the baseline down by what reaches over the top.
int RowsAbove(SDL_Surface* s, int lineHeight) {
  const int extra = s->h - lineHeight;
  if (extra <= 0 || SDL_LockSurface(s) != 0) return 0;
  auto inked = [&](int y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] & s->format->Amask) return true;
    return false;
  };
  const bool top = inked(0), bottom = inked(s->h - 1);
  SDL_UnlockSurface(s);
  if (top && bottom) return extra / 2;  // over and under: the split is not told, halve it
  return top ? extra : 0;
}

}  // namespace

SDL_Surface* Pictures::LabelSurface(const Entry& e, int pixelHeight, SDL_Color color, int* lineTop, int* lineHeight) {
  struct Piece {
    SDL_Surface* surface;
    int baseline;  // row of the baseline in the surface
  };
  std::vector<Piece> pieces;
  int width = 0, above = 0, below = 0, ascent = 0, descent = 0;
  for (const LabelRun& run : e.runs) {
    TTF_Font* font = LabelFont(run.face, pixelHeight);
    if (!font) continue;  // no font has these letters: the rest of the label still shows
    // Fonts are shared between labels and runs: the script and direction are set for each run.
    TTF_SetFontScriptName(font, run.script.c_str());
    TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.text.c_str(), color);
    if (!s) continue;
    const int fontAscent = TTF_FontAscent(font), fontHeight = TTF_FontHeight(font);
    const int baseline = fontAscent + RowsAbove(s, fontHeight);
    pieces.push_back({s, baseline});
    width += s->w;
    above = std::max(above, baseline);
    below = std::max(below, s->h - baseline);
    ascent = std::max(ascent, fontAscent);
    descent = std::max(descent, fontHeight - fontAscent);
  }
  if (pieces.empty()) return nullptr;
  *lineTop = above - ascent;
  *lineHeight = ascent + descent;
  if (pieces.size() == 1 && pieces.front().surface->h == above + below) return pieces.front().surface;
  SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, width, above + below, 32, SDL_PIXELFORMAT_ARGB8888);
  int x = 0;
  for (const Piece& p : pieces) {
    if (line) {
      // Runs sit side by side: their pixels are copied, not blended over the empty line.
      SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
      SDL_Rect at{x, above - p.baseline, p.surface->w, p.surface->h};
      SDL_BlitSurface(p.surface, nullptr, line, &at);
    }
    x += p.surface->w;
    SDL_FreeSurface(p.surface);
  }
  return line;
}

Pictures::Entry& Pictures::FindLabel(const std::string& text) {
  auto it = labels_.find(text);
  if (it != labels_.end()) return *it->second;
  auto e = std::make_unique<Entry>();
  e->kind = Entry::Kind::Label;
  e->source = text;
  e->runs = LabelRuns(text);
  return *labels_.emplace(text, std::move(e)).first->second;
}

Picture Pictures::Label(const std::string& text, int pixelHeight, Color color) {
  pixelHeight = std::clamp(pixelHeight, 1, kMaxSide);
  Entry& e = FindLabel(text);
  if (!Drawable(e, pixelHeight)) {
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

// ---------------------------------------------------------------- fitting a label in its box

float Pictures::WidthPerHeight(const std::string& line, int pixelHeight) {
  const auto key = std::make_pair(line, pixelHeight);
  if (auto it = widthsPerHeight_.find(key); it != widthsPerHeight_.end()) return it->second;
  int width = 0, ascent = 0, descent = 0;
  for (const LabelRun& run : FindLabel(line).runs) {
    TTF_Font* font = LabelFont(run.face, pixelHeight);
    if (!font) {
      // Left out, or the faint bar: about half a line per letter, as the bar is drawn.
      width += pixelHeight * static_cast<int>(CodePointsOf(run.text).size()) * 11 / 20;
      continue;
    }
    TTF_SetFontScriptName(font, run.script.c_str());
    TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, run.text.c_str(), &w, &h) == 0) width += w;
    ascent = std::max(ascent, TTF_FontAscent(font));
    descent = std::max(descent, TTF_FontHeight(font) - TTF_FontAscent(font));
  }
  const int lineHeight = ascent + descent > 0 ? ascent + descent : pixelHeight;
  const float ratio = static_cast<float>(width) / static_cast<float>(lineHeight);
  if (widthsPerHeight_.size() > 4096) widthsPerHeight_.clear();  // a label growing in asks at every size
  widthsPerHeight_[key] = ratio;
  return ratio;
}

namespace {

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  return s.substr(start);
}

/// A phrase ends here ("Parents' corner:", "保護者コーナー："): the best place for a line to end.
bool EndsAPhrase(const std::string& part) {
  const std::string t = Trimmed(part);
  for (const char* mark : {":", "：", ",", "，", "、", "،", ";"})
    if (t.size() >= std::string_view(mark).size() && t.ends_with(mark)) return true;
  return false;
}

}  // namespace

LabelFit Pictures::FitLabel(const std::string& text, int pixelHeight, float widthPerHeight, int maxLines) {
  pixelHeight = std::clamp(pixelHeight, 1, kMaxSide);
  maxLines = std::max(1, maxLines);
  const auto key = std::make_tuple(text, pixelHeight, static_cast<int>(std::lround(widthPerHeight * 1000)), maxLines);
  if (auto it = fits_.find(key); it != fits_.end()) return it->second;

  const std::vector<std::string> parts = LineParts(text);
  const size_t n = parts.size();
  // Every way to cut the parts into 1..maxLines lines (a long text: as many as a greedy fill needs), each
  // judged by its widest line; the fewest lines that fit at full size win, a cut after a phrase first.
  struct Cut {
    std::vector<std::string> lines;
    float widest = 0;
    bool afterPhrases = true;
  };
  auto make = [&](const std::vector<size_t>& ends) {
    Cut c;
    size_t from = 0;
    for (size_t end : ends) {
      std::string line;
      for (size_t i = from; i < end; ++i) line += parts[i];
      if (end < n && !EndsAPhrase(line)) c.afterPhrases = false;
      c.lines.push_back(Trimmed(line));
      c.widest = std::max(c.widest, WidthPerHeight(c.lines.back(), pixelHeight));
      from = end;
    }
    return c;
  };
  std::vector<Cut> cuts;
  cuts.push_back(make({n}));
  // Past a few hundred cuts a greedy fill is enough.
  const size_t kMostParts = maxLines == 2 ? 200 : maxLines == 3 ? 24 : 10;
  if (maxLines > 1 && n > 1 && n <= kMostParts) {
    std::vector<size_t> ends;
    std::function<void(size_t, int)> each = [&](size_t from, int linesLeft) {
      if (linesLeft == 1) {
        ends.push_back(n);
        cuts.push_back(make(ends));
        ends.pop_back();
        return;
      }
      for (size_t end = from + 1; end < n; ++end) {
        ends.push_back(end);
        each(end, linesLeft - 1);
        ends.pop_back();
      }
    };
    for (int lines = 2; lines <= std::min<int>(maxLines, static_cast<int>(n)); ++lines) each(0, lines);
  } else if (maxLines > 1 && n > kMostParts) {
    std::vector<size_t> ends;
    std::string line;
    for (size_t i = 0; i < n; ++i) {
      if (!line.empty() && static_cast<int>(ends.size()) + 1 < maxLines &&
          WidthPerHeight(Trimmed(line + parts[i]), pixelHeight) > widthPerHeight) {
        ends.push_back(i);
        line.clear();
      }
      line += parts[i];
    }
    ends.push_back(n);
    cuts.push_back(make(ends));
  }
  const Cut* best = nullptr;
  for (const Cut& c : cuts) {
    if (c.widest > widthPerHeight) continue;
    if (!best || c.lines.size() < best->lines.size() ||
        (c.lines.size() == best->lines.size() &&
         (c.afterPhrases != best->afterPhrases ? c.afterPhrases : c.widest < best->widest)))
      best = &c;
  }
  LabelFit fit;
  fit.pixelHeight = pixelHeight;
  if (!best) {
    // Too wide however it is cut: the cut with the narrowest widest line, made smaller until it fits.
    for (const Cut& c : cuts)
      if (!best || c.widest < best->widest) best = &c;
    int height = std::max(1, static_cast<int>(static_cast<float>(pixelHeight) * widthPerHeight / best->widest));
    for (int tries = 0; tries < 8 && height > 1; ++tries) {
      // Letters are hinted to whole pixels: a smaller size may be a little wider for its height.
      float widest = 0;
      for (const std::string& line : best->lines) widest = std::max(widest, WidthPerHeight(line, height));
      const float allowed = widthPerHeight * static_cast<float>(pixelHeight) / static_cast<float>(height);
      if (widest <= allowed) break;
      height = std::max(1, std::min(height - 1, static_cast<int>(static_cast<float>(height) * allowed / widest)));
    }
    fit.pixelHeight = height;
  }
  fit.lines = best->lines;
  if (fits_.size() > 4096) fits_.clear();
  fits_[key] = fit;
  return fit;
}

Pictures::DrawnLabel Pictures::LayOutLabel(const std::string& text, float lineHeight, float stretch, float maxWidth,
                                           int maxLines, Color color, float outScale) {
  DrawnLabel drawn;
  if (lineHeight <= 0 || outScale <= 0) return drawn;
  const int pixels = std::clamp(static_cast<int>(std::lround(lineHeight * outScale)), 1, kMaxSide);
  LabelFit fit{{text}, pixels};
  if (maxWidth > 0 && stretch > 0) fit = FitLabel(text, pixels, maxWidth / (lineHeight * stretch), maxLines);
  drawn.lineHeight = lineHeight * static_cast<float>(fit.pixelHeight) / static_cast<float>(pixels);
  for (const std::string& line : fit.lines) {
    DrawnLine l;
    l.picture = Label(line, fit.pixelHeight, color);
    const Picture& pic = l.picture;
    if (pic.texture && pic.height > 0) {
      // The line box (not the marks over or under it) is the line's height: every label's letters are one size.
      const float scale = drawn.lineHeight / static_cast<float>(pic.lineHeight > 0 ? pic.lineHeight : pic.height);
      l.width = static_cast<float>(pic.width) * scale * stretch;
      l.height = static_cast<float>(pic.height) * scale;
      if (pic.lineHeight > 0)
        l.down = (static_cast<float>(pic.height) / 2 -
                  (static_cast<float>(pic.lineTop) + static_cast<float>(pic.lineHeight) / 2)) * scale;
    }
    drawn.lines.push_back(std::move(l));
  }
  return drawn;
}

}  // namespace Kinnoli::Sdl
