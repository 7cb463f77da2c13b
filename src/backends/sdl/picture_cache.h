// SPDX-License-Identifier: GPL-3.0-or-later
// The inside of the picture cache, shared by its two halves (picture_cache.cpp: pictures, the worker
// thread and the frame budget; labels.cpp: labels): entries, their variants, the whole compositions their
// pieces are cut from, and the jobs that make them.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "backends/sdl/emoji.h"
#include "backends/sdl/paint/canvas.h"
#include "backends/sdl/paint/shapes.h"
#include "backends/sdl/pictures.h"
#include "platform/media/composed_picture.h"
#include "platform/media/picture_cut.h"

namespace Kinnoli::Sdl {

inline constexpr int kMaxSide = 2560;  // bigger asks are drawn at this and stretched by SDL

namespace Paint {

// A large rectangle of fully opaque pixels inside a picture, copied without blending.
struct Core {
  int x = 0, y = 0, w = 0, h = 0;
};

/// A picture's pixels as a texture takes them, with what the upload needs to know; made off the main thread.
struct Pixels {
  std::vector<Uint32> argb;
  int w = 0, h = 0;
  bool opaque = true;
  Core core;
};

/// The pixels as a texture takes them, and a big opaque middle worth copying apart.
Pixels ToPixels(const Image& img);
/// Rows rowFrom .. of `out` (sized already) from premultiplied `band`; clears out.opaque where it is not.
void StoreRows(const Image& band, int rowFrom, Pixels& out);
/// A w×h picture painted band by band by `paint` (given an empty band image and its first row; it leaves
/// the band's rows painted in it), so that no more than a band is held in floats.
Pixels PaintInBands(int w, int h, const std::function<void(Image& band, int rowFrom)>& paint);
/// A texture of `px`; null, logged, if SDL fails.
SDL_Texture* Upload(SDL_Renderer* renderer, const Pixels& px);

inline std::uint8_t Quantize(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); }

}  // namespace Paint

using Paint::Core;
using Paint::Image;
using Paint::PackedImage;
using Paint::Pixels;
using Paint::Quantize;
using Paint::ShapeInfo;

// An emoji's trimmed glyph from the colour font (its PNG decoded), made once by whichever thread needs it
// first: the worker, for a scene drawn ahead, so a scene switch decodes none on the main thread.
struct EmojiMaster {
  std::string text;
  bool made = false;                         // guarded by the Glyphs' lock
  std::shared_ptr<const PackedImage> image;  // null once made: the font has no such glyph
};

// The emoji font, used by one thread at a time.
class Glyphs {
 public:
  /// `m`'s glyph, made now if it is not yet; null when the font has none.
  std::shared_ptr<const PackedImage> Get(EmojiMaster& m);
  /// Whether `m` is made, and without a glyph (the main thread's check before it warns).
  bool KnownMissing(const EmojiMaster& m);
  /// Lets go of `m`'s glyph (about 90 KB) once nothing shows it; the next Get makes it again.
  void Release(EmojiMaster& m);
  /// Whether `m`'s glyph is held (tests).
  bool Holds(const EmojiMaster& m);
  void SetFont(TTF_Font* font) { font_ = font; }
  /// Glyphs made on the thread that made this object (the main thread), for tests.
  int madeOnOwnThread() {
    std::lock_guard lock(mutex_);
    return madeOnOwner_;
  }

 private:
  std::mutex mutex_;
  TTF_Font* font_ = nullptr;  // set on the main thread before any job can ask
  const std::thread::id owner_ = std::this_thread::get_id();
  int madeOnOwner_ = 0;
};

// What is drawn into a variant besides its size. SDL's software blitter modulates colour or alpha about
// eight times slower than it blends, and turns pictures by making a new surface per draw, so a look that
// stays put is drawn in.
struct Pictures::Look {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  std::uint16_t rotation = 0;  // degrees 0..359
  bool flip = false;
  bool operator==(const Look&) const = default;
  Look Upright() const { return {r, g, b, 255, 0, false}; }
  Color color() const {
    return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255,
            static_cast<float>(a) / 255};
  }
};

struct Pictures::Variant {
  int w = 0, h = 0;  // asked size (labels: w 0, their own width)
  Look look;
  SDL_Texture* texture = nullptr;  // null: asked for, not made yet
  int texW = 0, texH = 0;
  long long lastAsked = 0;
  long long askedFrom = 0;  // the first of the frames running up to lastAsked that asked for it
  bool queued = false;  // prepared: being drawn ahead of its first sight
  bool opaque = false;
  Core core;
  int lineTop = 0, lineHeight = 0;  // labels
  void Release() {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
  }
};

struct Pictures::Rendered {
  Image img;
};

struct Pictures::Entry {
  enum class Kind { Emoji, Shape, Label, Board, Cut, Fallback, Composed } kind = Kind::Fallback;
  std::string key;     // the name it was asked for
  std::string source;  // the emoji or label text; cuts: the whole picture's name
  const ShapeInfo* shape = nullptr;
  std::shared_ptr<EmojiMaster> master;  // emoji: its glyph, made by the worker or at first sight
  std::vector<LabelRun> runs;     // labels: in screen order, each with its font
  Color fallback;
  BoardPicture board;                         // boards
  PictureCut cut;                             // cuts
  ComposedPart composed;          // compositions: which part of which one
  std::vector<Variant> variants;
  // Particle dots and drops stay white: the renderer colours each one as it goes.
  bool bakesTint() const { return !(kind == Kind::Shape && !shape->bakesTint); }
};

// What a layer of a composition is drawn from, found on the main thread: the worker looks nothing up.
struct Pictures::Ink {
  Entry::Kind kind = Entry::Kind::Fallback;
  const ShapeInfo* shape = nullptr;
  std::shared_ptr<EmojiMaster> master;
  Color fallback;
  Glyphs* glyphs = nullptr;  // emoji: where the master is made
  /// The emoji, shape or stand-in tile w×h, tinted, `alpha` opaque.
  Image Draw(int w, int h, Color tint, float alpha) const;
  /// A shape or stand-in tile's rows rowFrom .. rowFrom + band.h - 1 (all of them when band.h is 0) into `band`.
  void DrawRows(Image& band, int rowFrom, int w, int h, Color tint, float alpha) const;
  /// Draw's picture as a texture takes it, painted band by band where it can be.
  Pixels Paint(int w, int h, Color tint, float alpha) const;
};

// Whole compositions at a scale, which their pieces are cut from; shared by the main thread and the worker.
class Pictures::Compositions {
 public:
  using Painter = std::function<PackedImage()>;
  /// `picture` (registered as `name`) at `ppu` pixels per unit: a kept one, or `paint()` kept.
  std::shared_ptr<const PackedImage> Get(const std::string& name, const std::shared_ptr<const ComposedPicture>& picture,
                                         float ppu, const Painter& paint);
  /// Lets go of the compositions `used` says nothing shows any more.
  void KeepOnly(const std::function<bool(std::string_view)>& used);
  /// A whole composition at `ppu` pixels per unit: its background, then each layer from its ink.
  static PackedImage PaintWhole(const ComposedPicture& picture, float ppu, const std::vector<Ink>& inks);
  /// Part `part` of `picture` in w×h pixels, cut from its whole picture, kept here or painted from `inks`.
  Image Part(const std::shared_ptr<const ComposedPicture>& picture, const ComposedPart& part, int w, int h,
             const std::vector<Ink>& inks);

 private:
  struct Kept {
    std::string name;
    std::shared_ptr<const ComposedPicture> picture;
    float ppu = 0;
    std::shared_ptr<const PackedImage> image;  // in bytes: a scene's eight are 20 MB as floats
    long long lastUsed = 0;
  };
  std::mutex mutex_;
  std::vector<Kept> kept_;
  long long uses_ = 0;
};

// Whole pictures at a size, which cuts (a jigsaw's pieces and slots) are taken from; shared by the main
// thread and the worker, the last few sizes of each.
class Pictures::Wholes {
 public:
  /// `source` at w×h: a kept one, or `paint()` kept.
  std::shared_ptr<const Image> Get(const std::string& source, int w, int h, const std::function<Image()>& paint);
  /// Lets go of the pictures of the sources `used` says no cut shows any more.
  void KeepOnly(const std::function<bool(std::string_view)>& used);

 private:
  struct Kept {
    std::string source;
    std::shared_ptr<const Image> image;
    long long lastUsed = 0;
  };
  static constexpr size_t kSizesPerSource = 3;  // resting, lifted, and one passing size
  std::mutex mutex_;
  std::vector<Kept> kept_;
  long long uses_ = 0;
};

// One prepared picture or label: what to draw, drawn into `pixels` by the worker (pictures only).
struct Pictures::Job {
  bool label = false;
  std::string source;  // the entry's key
  int w = 0, h = 0;
  Look look;
  Entry::Kind kind = Entry::Kind::Fallback;
  const ShapeInfo* shape = nullptr;
  std::shared_ptr<EmojiMaster> master;
  Color fallback;
  Glyphs* glyphs = nullptr;
  std::shared_ptr<const ComposedPicture> composition;  // compositions: the one it is a part of, and its layers
  ComposedPart part;
  std::vector<Ink> inks;
  Compositions* compositions = nullptr;
  BoardPicture board;  // boards, and cuts of a board: the board and its emoji's glyph
  std::shared_ptr<EmojiMaster> boardMaster;
  PictureCut cut;  // cuts: which piece of which picture (`whole`, or the board)
  std::string wholeName;
  Ink whole;
  bool wholeIsBoard = false;
  Wholes* wholes = nullptr;
  bool onWorker = false;  // else made on the main thread when it lands (labels, cuts of other cuts)
  Pixels pixels;

  /// The kinds drawn here from what Describe found for them, whatever else is in the cache. A cut may
  /// be too, when its whole picture is one of these but a composition.
  static bool WorkerCanDraw(Entry::Kind kind) {
    return kind == Entry::Kind::Emoji || kind == Entry::Kind::Shape || kind == Entry::Kind::Fallback ||
           kind == Entry::Kind::Composed || kind == Entry::Kind::Board;
  }
  /// What a cut can be taken from off the main thread.
  static bool CutSourceOnWorker(Entry::Kind kind) { return WorkerCanDraw(kind) && kind != Entry::Kind::Composed; }

  // Everything but the upload: the same pixels Make would upload.
  void Draw();
};

}  // namespace Kinnoli::Sdl
