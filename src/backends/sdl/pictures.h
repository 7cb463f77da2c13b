// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures as textures: emoji from a colour font, procedural "shape:NAME" drawings and text labels,
// each made once per size and look, and kept. The cache is in picture_cache.*, labels in labels.*, the
// pixel work in emoji.*, cuts.* and paint/ (the canvas and the shapes by theme).
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "backends/sdl/fonts.h"
#include "backends/sdl/labels.h"
#include "platform/core/math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Color;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace Kinnoli {
struct ComposedPicture;
}

namespace Kinnoli::Sdl {

class Glyphs;
namespace Paint {
struct PackedImage;
}

/// Which fonts draw: a fontconfig name ("DejaVu Sans:bold"), found wherever the system keeps its fonts, or
/// a file path (starting with "/"). A missing font is warned about once and its pictures or labels come out
/// as plain rounded shapes.
struct PictureFonts {
  std::string emoji = "Noto Color Emoji";
  /// Labels are in this font where it has the letters; other scripts (Hindi, Japanese...) take the font
  /// fontconfig has for their letters and language.
  std::string label = "DejaVu Sans:bold";
  /// A fontconfig file to use instead of the system's set-up (empty: the system's).
  std::string fontSetUp;
};

/// A cached texture and what is already drawn into it; the caller applies the rest.
struct Picture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  ///< texture pixels (a turned picture: its bounding box)
  int boxW = 0, boxH = 0;     ///< the unturned size it was made for, output pixels
  bool tintBaked = false;     ///< the tint's colour is drawn in
  float alpha = 1;            ///< the opacity drawn in: modulate by wanted / this
  int rotation = 0;           ///< degrees counter-clockwise drawn in (0..359)
  bool flipped = false;       ///< mirrored left to right before turning
  bool opaque = false;        ///< every pixel opaque: may be copied without blending
  /// A large fully opaque rectangle inside (texture pixels), to copy without blending.
  int coreX = 0, coreY = 0, coreW = 0, coreH = 0;
  /// Labels: the rows of the text's line box (the height asked for); marks stacked over or under the letters
  /// may reach outside it, into the rows around it.
  int lineTop = 0, lineHeight = 0;
};

class Pictures {
 public:
  explicit Pictures(SDL_Renderer* renderer, PictureFonts fonts = {});
  ~Pictures();
  Pictures(const Pictures&) = delete;
  Pictures& operator=(const Pictures&) = delete;

  /// Starts a frame `ticks` sixtieths of a second after the last one: ages the cache and drops textures
  /// nobody asked for in a while.
  void BeginFrame(int ticks = 1);
  /// `picture` (an emoji, "shape:NAME", or a part of a registered composition, "composed:...") fitted
  /// into w×h output pixels, tinted, turned `rotation` degrees counter-clockwise and mirrored. A look asked for two frames running is made exactly, so
  /// drawing it is a plain copy; a passing one (a tween, a spin) gets the upright untinted picture for
  /// the caller to stretch, turn and modulate. Texture is null only if SDL fails.
  Picture Get(const std::string& picture, int w, int h, Color tint, float rotation = 0, bool flipX = false);
  /// True for a picture that is one flat box of its tint ("shape:panel"): upright, the caller fills a
  /// rectangle instead of asking for it.
  static bool FlatBox(const std::string& picture);
  /// `text` in the label font, `pixelHeight` output pixels per line, in `color` (alpha included).
  Picture Label(const std::string& text, int pixelHeight, Color color);
  /// `text` set in a box: at `pixelHeight` per line where its words fit in `maxLines` lines, each no wider
  /// than `widthPerHeight` times its line's height as drawn; else broken into as many lines as help (between
  /// words, or the letters of Chinese and Japanese, balanced), and smaller, until they fit.
  LabelFit FitLabel(const std::string& text, int pixelHeight, float widthPerHeight, int maxLines);
  /// A label as drawn: `text` at `lineHeight` (caller's pixels, `outScale` output pixels each) stretched
  /// `stretch` times as wide, fitted to `maxWidth` of those pixels (0: any width) in at most `maxLines` lines.
  struct DrawnLine {
    Picture picture;
    float width = 0, height = 0;  ///< the whole picture drawn, caller's pixels
    float down = 0;               ///< the picture's centre below the centre of its line box
  };
  struct DrawnLabel {
    std::vector<DrawnLine> lines;  ///< top to bottom, centred on the label, `lineHeight` apart
    float lineHeight = 0;          ///< the height of each line box, smaller than asked where the words shrank
  };
  DrawnLabel LayOutLabel(const std::string& text, float lineHeight, float stretch, float maxWidth, int maxLines,
                         Color color, float outScale = 1);

  /// Asks ahead for what Get would make for these arguments: pictures are drawn on a worker thread, labels
  /// wait for Pump. A made one is kept as if asked for now. Nothing is made here.
  void Prepare(const std::string& picture, int w, int h, Color tint, float rotation = 0, bool flipX = false);
  /// With `widthPerHeight` > 0 the label is fitted as FitLabel fits it and its lines are prepared.
  void PrepareLabel(const std::string& text, int pixelHeight, Color color, float widthPerHeight = 0, int maxLines = 1);
  /// Turns prepared work into textures for about `budgetMs` (uploads what the worker has drawn, makes
  /// waiting labels). True when nothing prepared is left.
  bool Pump(double budgetMs);
  /// Prepared pictures and labels not yet made into textures.
  int pending() const;
  /// A new scene is about to be prepared: what is asked for from now on is its own.
  void StartScene() { sceneFrame_ = ++frame_; }  // a frame of its own: the last scene's last one asked too
  /// Releases what only the scenes before it drew (textures, and the pictures cuts and compositions were
  /// taken from) once a new scene's own pictures are made, rather than a few seconds later, so that two
  /// scenes' pictures are not held at once.
  void ForgetOtherScenes();
  /// Bytes of the textures ForgetOtherScenes would release now.
  size_t OtherScenesBytes() const;
  /// Live textures (tests, benchmarks).
  int textureCount() const;
  /// Emoji glyphs (their PNGs decoded) made on this thread rather than the worker (tests).
  int glyphsMadeHere() const;
  /// Emoji glyphs held decoded (tests): only those of pictures still kept.
  int glyphsHeld() const;
  /// Pictures (not labels) made on this thread rather than drawn ahead on the worker (tests).
  int picturesMadeHere() const { return picturesMadeHere_; }

 private:
  struct Look;
  struct Variant;
  struct Entry;
  struct Rendered;
  struct Ink;
  class Compositions;
  class Wholes;
  struct Job;
  class Worker;
  struct Ask {  // a Prepare whose entry is not known yet: finding it (fonts, glyphs) waits for Pump
    bool label;
    std::string source;
    int w, h;
    Color color;
    float rotation;
    bool flip;
    float widthPerHeight = 0;  // labels fitted in a box
    int lines = 1;
  };
  Entry& Find(const std::string& picture);
  Look LookFor(const Entry& e, Color tint, float rotation, bool flipX) const;
  static int Side(const Entry& e, int pixels, const Look& look);
  void Queue(Entry& e, bool label, int w, int h, const Look& look);
  void Land(Job& job);
  void Answer(const Ask& ask);
  /// `e` drawn w×h, tinted, fully opaque where it is (no rotation, no fade).
  Rendered Render(Entry& e, int w, int h, Color tint);
  /// What a job needs to draw `e` without looking anything up (the worker may not).
  void Describe(Entry& e, Job& job);
  /// Whether `e` is drawn on the worker: emoji, shapes, compositions, boards, and cuts of any of these
  /// but a composition.
  bool OnWorker(const Entry& e);
  Entry& FindLabel(const std::string& text);
  /// The glyph of emoji entry `e`, made here if nobody has yet (boards, drawn on this thread).
  const Paint::PackedImage* MasterOf(Entry& e);
  /// An emoji whose glyph the font turned out not to have becomes a stand-in tile, with one warning.
  void NoteMissingGlyph(Entry& e);
  Picture Choose(Entry& e, int w, int h, const Look& look);
  /// Releases the variants `stale` picks, and what only they were drawn from.
  void Forget(const std::function<bool(const Variant&)>& stale);
  void Make(Entry& e, Variant& v);
  /// `text` in runs, each with the face that draws it: the label font where it has the run's letters, else
  /// the one fontconfig finds for them and their language.
  std::vector<LabelRun> LabelRuns(const std::string& text);
  /// The face for `file`, opened once (-1 when it does not open).
  int FaceOf(const FontFile& file);
  /// The label font, found once (-1: none).
  int MainLabelFace();
  TTF_Font* LabelFont(int face, int pixelHeight);
  /// How wide `line` is at `pixelHeight` per line, for the height of its line box (1: as wide as high).
  float WidthPerHeight(const std::string& line, int pixelHeight);
  /// A label can be drawn at this height when one of its runs has a font.
  bool Drawable(const Entry& e, int pixelHeight);
  /// The label's runs drawn side by side on their common baseline, and the rows of its line box in it;
  /// nullptr when none can be drawn.
  SDL_Surface* LabelSurface(const Entry& e, int pixelHeight, SDL_Color color, int* lineTop, int* lineHeight);
  /// `name` as a font file: a path as it is, else found by family.
  FontFile FontNamed(const std::string& name);

  SDL_Renderer* renderer_;
  PictureFonts fonts_;
  TTF_Font* emojiFont_ = nullptr;
  std::unique_ptr<Glyphs> glyphs_;  // the emoji font, shared with the worker
  bool emojiFontTried_ = false;
  std::unique_ptr<FontFinder> finder_;
  struct LabelFace {
    FontFile file;
    TTF_Font* probe = nullptr;  // opened once at 100 points: coverage and line height
    float heightPerPoint = 0;
  };
  std::vector<LabelFace> faces_;
  int labelFace_ = -2;  // -2: not looked for yet
  std::vector<std::string> missingScripts_;  // warned about once each
  std::map<std::pair<int, int>, TTF_Font*> labelFonts_;  // by (face, points)
  std::unordered_map<std::string, std::unique_ptr<Entry>> entries_, labels_;
  std::map<std::pair<std::string, int>, float> widthsPerHeight_;   // by (line, pixel height)
  std::map<std::tuple<std::string, int, int, int>, LabelFit> fits_;  // by (text, height, width per height, lines)
  std::unique_ptr<Compositions> compositions_;
  std::unique_ptr<Wholes> wholes_;
  std::unique_ptr<Worker> worker_;              // started by the first Prepare
  std::vector<std::unique_ptr<Job>> landing_;  // drawn by the worker, not yet uploaded
  std::vector<std::unique_ptr<Job>> labelJobs_;
  std::vector<Ask> asks_;
  long long frame_ = 0;
  int picturesMadeHere_ = 0;
  long long ticks_ = 0;             // sixtieths of a second, from the frames' own times
  std::deque<long long> sweeps_;    // frame_ at each of the last few once-a-second sweeps
  long long sceneFrame_ = 0;
  bool ttfStarted_ = false;
};

}  // namespace Kinnoli::Sdl
