// SPDX-License-Identifier: GPL-3.0-or-later
// The picture cache: entries by name, their variants per size and look, asking ahead, the worker thread
// that draws off the main thread, and the frame budget that turns its work into textures.
#include "backends/sdl/picture_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "backends/sdl/cuts.h"
#include "backends/sdl/emoji.h"
#include "platform/core/log.h"

namespace Kinnoli::Sdl {
namespace Paint {
namespace {

// The largest rectangle of fully opaque pixels (row-major alpha bytes), by the histogram method.
Core OpaqueCore(const std::vector<Uint32>& argb, int w, int h) {
  std::vector<int> run(static_cast<size_t>(w) + 1, 0), stack;
  stack.reserve(static_cast<size_t>(w) + 1);
  Core best;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      run[static_cast<size_t>(x)] =
          (argb[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] >> 24) == 255
              ? run[static_cast<size_t>(x)] + 1
              : 0;
    stack.clear();
    for (int x = 0; x <= w; ++x) {
      int height = run[static_cast<size_t>(x)];  // run[w] stays 0 and empties the stack
      while (!stack.empty() && run[static_cast<size_t>(stack.back())] >= height) {
        int top = run[static_cast<size_t>(stack.back())];
        stack.pop_back();
        int left = stack.empty() ? 0 : stack.back() + 1;
        if (top * (x - left) > best.w * best.h) best = {left, y - top + 1, x - left, top};
      }
      stack.push_back(x);
    }
  }
  return best;
}

}  // namespace

void StoreRows(const Image& band, int rowFrom, Pixels& out) {
  Uint32* argb = out.argb.data() + static_cast<size_t>(rowFrom) * static_cast<size_t>(out.w);
  const size_t n = static_cast<size_t>(band.w) * static_cast<size_t>(band.h);
  for (size_t i = 0; i < n; ++i) {
    const float* p = &band.px[i * 4];
    float a = Clamp01(p[3]);
    float unmul = a > 0 ? 1 / a : 0;
    auto ch = [&](float v) { return static_cast<Uint32>(Clamp01(v * unmul) * 255 + 0.5f); };
    Uint32 a8 = static_cast<Uint32>(a * 255 + 0.5f);
    if (a8 < 255) out.opaque = false;
    argb[i] = a8 << 24 | ch(p[0]) << 16 | ch(p[1]) << 8 | ch(p[2]);
  }
}

namespace {
void FindCore(Pixels& out) {
  // Blending costs several times a plain copy in software: a big opaque middle is worth copying apart.
  if (!out.opaque && out.w >= 16 && out.h >= 16) {
    Core c = OpaqueCore(out.argb, out.w, out.h);
    if (c.w >= 8 && c.h >= 8 && c.w * c.h * 10 >= out.w * out.h * 3) out.core = c;
  }
}
}  // namespace

Pixels ToPixels(const Image& img) {
  Pixels out;
  out.w = img.w, out.h = img.h;
  out.argb.resize(static_cast<size_t>(img.w) * static_cast<size_t>(img.h));
  StoreRows(img, 0, out);
  FindCore(out);
  return out;
}

Pixels PaintInBands(int w, int h, const std::function<void(Image& band, int rowFrom)>& paint) {
  Pixels out;
  out.w = w, out.h = h;
  out.argb.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  // A band of about 256 K floats (1 MB): a screen-wide picture is never held whole in floats.
  const int rows = std::clamp((1 << 16) / std::max(1, w), 8, std::max(8, h));
  for (int from = 0; from < h; from += rows) {
    Image band(w, std::min(rows, h - from));
    paint(band, from);
    StoreRows(band, from, out);
  }
  FindCore(out);
  return out;
}

SDL_Texture* Upload(SDL_Renderer* renderer, const Pixels& px) {
  const std::vector<Uint32>& argb = px.argb;
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, px.w, px.h);
  if (!t) {
    Log::Error(std::string("Pictures: cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, argb.data(), px.w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

}  // namespace Paint

namespace {

constexpr int kEmojiPointSize = 109;      // Noto Color Emoji has a single bitmap strike
// A texture nobody asked for in 4 s (ticks of 1/60 s) goes: the last scene's pictures and passing sizes.
// Hidden ones of the scene on show are asked for again whenever it is prepared.
constexpr long long kKeepFrames = 240;
constexpr size_t kVariantsPerEntry = 96;  // a menu of two dozen tile colours, with room for tweens
constexpr std::uint8_t kFadingIn = 64;     // this faint at first sight, missing for a frame shows no difference

}  // namespace

using namespace Paint;

// A whole composition at `ppu` pixels per unit: its background, then each layer from its ink.
namespace {
// `src` (premultiplied floats) drawn over `dst` (premultiplied bytes) with its top-left corner at (x0, y0).
void BlitOverPacked(PackedImage& dst, const Image& src, int x0, int y0) {
  for (int y = std::max(0, -y0); y < src.h && y + y0 < dst.h; ++y)
    for (int x = std::max(0, -x0); x < src.w && x + x0 < dst.w; ++x) {
      const float* s = src.at(x, y);
      if (s[3] <= 0) continue;
      std::uint8_t* d = &dst.px[(static_cast<size_t>(y + y0) * static_cast<size_t>(dst.w) + static_cast<size_t>(x + x0)) * 4];
      const float keep = (1 - Clamp01(s[3])) * (1.0f / 255);
      for (int ch = 0; ch < 4; ++ch)
        d[ch] = static_cast<std::uint8_t>(Clamp01(s[ch] + static_cast<float>(d[ch]) * keep) * 255 + 0.5f);
    }
}
}  // namespace

// Painted straight into bytes, a layer as big as the picture band by band: the puzzle's sky held 21 MB
// of floats for a picture of 5 MB.
PackedImage Pictures::Compositions::PaintWhole(const ComposedPicture& picture, float ppu, const std::vector<Ink>& inks) {
  const int W = std::clamp(static_cast<int>(std::lround(picture.size.x * ppu)), 1, kMaxSide);
  const int H = std::clamp(static_cast<int>(std::lround(picture.size.y * ppu)), 1, kMaxSide);
  PackedImage whole(W, H);
  const Color bg = picture.background;
  const std::uint8_t fill[4] = {Quantize(bg.r * bg.a), Quantize(bg.g * bg.a), Quantize(bg.b * bg.a), Quantize(bg.a)};
  for (size_t i = 0; i < whole.px.size(); i += 4) std::copy(fill, fill + 4, &whole.px[i]);
  for (size_t k = 0; k < picture.layers.size() && k < inks.size(); ++k) {
    const PictureLayer& layer = picture.layers[k];
    const Ink& ink = inks[k];
    const int lw = static_cast<int>(std::lround(layer.size.x * ppu)), lh = static_cast<int>(std::lround(layer.size.y * ppu));
    if (lw < 1 || lh < 1 || lw > kMaxSide || lh > kMaxSide) continue;
    if (ink.kind != Entry::Kind::Emoji && ink.kind != Entry::Kind::Shape && ink.kind != Entry::Kind::Fallback)
      continue;  // a composition is not made of compositions
    Color tint = layer.tint;
    tint.a = 1;
    const int degrees = ((static_cast<int>(std::lround(layer.rotation)) % 360) + 360) % 360;
    const bool turned = degrees != 0 || layer.flipX;
    auto place = [&](int w, int h, float& x0, float& y0) {
      x0 = static_cast<float>(W) / 2 + layer.centre.x * ppu - static_cast<float>(w) / 2;
      y0 = static_cast<float>(H) / 2 - layer.centre.y * ppu - static_cast<float>(h) / 2;
    };
    if (ink.kind != Entry::Kind::Emoji && !turned) {
      float fx, fy;
      place(lw, lh, fx, fy);
      const int x0 = static_cast<int>(std::lround(fx)), y0 = static_cast<int>(std::lround(fy));
      const int rows = std::clamp((1 << 16) / lw, 8, std::max(8, lh));
      for (int from = 0; from < lh; from += rows) {
        if (y0 + from >= H || y0 + from + rows <= 0) continue;  // outside the picture
        Image band(lw, std::min(rows, lh - from));
        ink.DrawRows(band, from, lw, lh, tint, layer.tint.a);
        BlitOverPacked(whole, band, x0, y0 + from);
      }
      continue;
    }
    Image img = ink.Draw(lw, lh, tint, layer.tint.a);
    if (turned) img = TurnImage(img, degrees, layer.flipX);
    float fx, fy;
    place(img.w, img.h, fx, fy);
    BlitOverPacked(whole, img, static_cast<int>(std::lround(fx)), static_cast<int>(std::lround(fy)));
  }
  return whole;
}

std::shared_ptr<const PackedImage> Pictures::Compositions::Get(const std::string& name,
                                                               const std::shared_ptr<const ComposedPicture>& picture,
                                                               float ppu, const Painter& paint) {
  {
    std::lock_guard lock(mutex_);
    ++uses_;
    for (Kept& k : kept_)
      if (k.picture == picture && std::fabs(k.ppu - ppu) < 1e-3f) {
        k.lastUsed = uses_;
        return k.image;
      }
  }
  auto image = std::make_shared<const PackedImage>(paint());  // outside the lock: the other thread goes on
  std::lock_guard lock(mutex_);
  constexpr size_t kKeep = 8;  // the four pictures of a scene, each at rest and lifted
  if (kept_.size() >= kKeep)
    kept_.erase(std::min_element(kept_.begin(), kept_.end(),
                                 [](const Kept& a, const Kept& b) { return a.lastUsed < b.lastUsed; }));
  kept_.push_back({name, picture, ppu, image, ++uses_});
  return image;
}

Image Pictures::Compositions::Part(const std::shared_ptr<const ComposedPicture>& picture, const ComposedPart& part,
                                   int w, int h, const std::vector<Ink>& inks) {
  std::shared_ptr<const PackedImage> whole;  // held while the part is cut from it
  return ComposedPartImage(*picture, part, w, h, [&](float ppu) -> const PackedImage& {
    whole = Get(part.composition, picture, ppu, [&] { return PaintWhole(*picture, ppu, inks); });
    return *whole;
  });
}

std::shared_ptr<const Image> Pictures::Wholes::Get(const std::string& source, int w, int h,
                                                  const std::function<Image()>& paint) {
  {
    std::lock_guard lock(mutex_);
    for (Kept& k : kept_)
      if (k.source == source && k.image->w == w && k.image->h == h) {
        k.lastUsed = ++uses_;
        return k.image;
      }
  }
  auto image = std::make_shared<const Image>(paint());  // outside the lock: the other thread goes on
  std::lock_guard lock(mutex_);
  for (Kept& k : kept_)  // painted by the other thread meanwhile
    if (k.source == source && k.image->w == w && k.image->h == h) return k.image;
  auto oldest = kept_.end();
  size_t sizes = 0;
  for (auto it = kept_.begin(); it != kept_.end(); ++it)
    if (it->source == source) {
      ++sizes;
      if (oldest == kept_.end() || it->lastUsed < oldest->lastUsed) oldest = it;
    }
  if (sizes >= kSizesPerSource) kept_.erase(oldest);
  kept_.push_back({source, image, ++uses_});
  return image;
}

void Pictures::Wholes::KeepOnly(const std::function<bool(std::string_view)>& used) {
  std::lock_guard lock(mutex_);
  std::erase_if(kept_, [&](const Kept& k) { return !used(k.source); });
}

std::shared_ptr<const PackedImage> Glyphs::Get(EmojiMaster& m) {
  std::lock_guard lock(mutex_);
  if (m.made) return m.image;
  m.made = true;
  if (std::this_thread::get_id() == owner_) ++madeOnOwner_;
  if (font_ && TTF_GlyphIsProvided32(font_, FirstCodePoint(m.text))) {
    if (SDL_Surface* glyph = TTF_RenderUTF8_Blended(font_, m.text.c_str(), SDL_Color{255, 255, 255, 255})) {
      m.image = std::shared_ptr<const PackedImage>(TrimmedImage(glyph));
      SDL_FreeSurface(glyph);
    }
    // SDL_ttf keeps every glyph it drew (up to 256 of these 70 KB bitmaps); the master is our copy.
    TTF_SetFontSize(font_, kEmojiPointSize);
  }
  return m.image;
}

void Glyphs::Release(EmojiMaster& m) {
  std::lock_guard lock(mutex_);
  if (!m.image) return;  // a glyph the font lacks stays known as missing: it is warned about once
  m.image.reset();
  m.made = false;
}

bool Glyphs::Holds(const EmojiMaster& m) {
  std::lock_guard lock(mutex_);
  return m.image != nullptr;
}

bool Glyphs::KnownMissing(const EmojiMaster& m) {
  std::lock_guard lock(mutex_);
  return m.made && !m.image;
}

Image Pictures::Ink::Draw(int w, int h, Color tint, float alpha) const {
  if (kind == Entry::Kind::Emoji) {
    std::shared_ptr<const PackedImage> glyph = master && glyphs ? glyphs->Get(*master) : nullptr;
    if (glyph) {
      Image img = FitInto(*glyph, w, h);
      TintImage(img, tint, alpha);
      return img;
    }
    // No such glyph after all: the stand-in tile (the main thread says so once it knows).
    return Ink{Entry::Kind::Fallback, nullptr, nullptr, fallback, nullptr}.Draw(w, h, tint, alpha);
  }
  Image img(w, 0);
  DrawRows(img, 0, w, h, tint, alpha);
  return img;
}

void Pictures::Ink::DrawRows(Image& band, int rowFrom, int w, int h, Color tint, float alpha) const {
  const int rows = band.h > 0 ? band.h : h;
  Canvas canvas(w, h, rowFrom, rows);
  if (kind == Entry::Kind::Shape)
    shape->draw(canvas, tint);
  else
    DrawRoundedRect(canvas, Tinted(fallback, tint));
  if (alpha < 1) TintImage(canvas.img, Color::White(), alpha);
  band = std::move(canvas.img);
}

Pixels Pictures::Ink::Paint(int w, int h, Color tint, float alpha) const {
  if (kind == Entry::Kind::Emoji && master && glyphs && glyphs->Get(*master)) return ToPixels(Draw(w, h, tint, alpha));
  if (kind == Entry::Kind::Emoji)
    return Ink{Entry::Kind::Fallback, nullptr, nullptr, fallback, nullptr}.Paint(w, h, tint, alpha);
  return PaintInBands(w, h, [&](Image& band, int rowFrom) { DrawRows(band, rowFrom, w, h, tint, alpha); });
}

void Pictures::Compositions::KeepOnly(const std::function<bool(std::string_view)>& used) {
  std::lock_guard lock(mutex_);
  std::erase_if(kept_, [&](const Kept& k) { return !used(k.name); });
}

// Everything but the upload: the same pixels Make would upload.
namespace {
struct Size {
  int w, h;
};
// The whole picture a w×h piece of `cut` is taken from: its cells at the piece's cell size.
Size WholeSize(const PictureCut& cut, int w, int h) {
  const Vec2 cell = CellPixels(w, h);
  return {std::clamp(static_cast<int>(std::lround(cell.x * static_cast<float>(cut.columns))), 1, kMaxSide),
          std::clamp(static_cast<int>(std::lround(cell.y * static_cast<float>(cut.rows))), 1, kMaxSide)};
}
}  // namespace

void Pictures::Job::Draw() {
  Color tint = look.color();
  float alpha = tint.a;
  tint.a = 1;
  const bool turned = look.rotation != 0 || look.flip;
  const bool cutOut = kind == Entry::Kind::Cut && wholes;
  auto drawBoard = [&](int bw, int bh) {
    std::shared_ptr<const PackedImage> glyph = boardMaster && glyphs ? glyphs->Get(*boardMaster) : nullptr;
    return BoardImage(board, glyph.get(), bw, bh);
  };
  if (!turned && !(kind == Entry::Kind::Composed && composition) && !cutOut && kind != Entry::Kind::Board) {
    pixels = Ink{kind, shape, master, fallback, glyphs}.Paint(w, h, tint, alpha);
    return;
  }
  Image img;
  if (kind == Entry::Kind::Composed && composition) {
    img = compositions->Part(composition, part, w, h, inks);
    TintImage(img, tint, alpha);
  } else if (cutOut) {
    const Size size = WholeSize(cut, w, h);
    std::shared_ptr<const Image> picture = wholes->Get(wholeName, size.w, size.h, [&] {
      return wholeIsBoard ? drawBoard(size.w, size.h) : whole.Draw(size.w, size.h, Color::White(), 1);
    });
    img = CutImage(cut, *picture, w, h);
    TintImage(img, tint, alpha);
  } else if (kind == Entry::Kind::Board) {
    img = drawBoard(w, h);
    TintImage(img, tint, alpha);
  } else {
    img = Ink{kind, shape, master, fallback, glyphs}.Draw(w, h, tint, alpha);
  }
  if (turned) img = TurnImage(img, look.rotation, look.flip);
  pixels = ToPixels(img);
}

// Draws prepared pictures off the main thread: pure pixel work on data no one else changes (shapes are
// constant tables, emoji masters are shared and never written once made). Textures stay on the main thread.
class Pictures::Worker {
 public:
  Worker() : thread_([this] { Run(); }) {}
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Push(std::unique_ptr<Job> job) {
    {
      std::lock_guard lock(mutex_);
      todo_.push_back(std::move(job));
    }
    wake_.notify_one();
  }
  std::vector<std::unique_ptr<Job>> TakeDone() {
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
  }
  /// Pixels taken from TakeDone have been made into textures (or dropped): the worker may draw on.
  void Uploaded(size_t bytes) {
    {
      std::lock_guard lock(mutex_);
      held_ -= std::min(held_, bytes);
    }
    wake_.notify_all();
  }
  int waiting() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(todo_.size() + done_.size()) + busy_;
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      // Drawn pixels wait for the main thread's frame budget to become textures: the worker stays at
      // most kAheadBytes ahead of it, so a scene's pictures never sit in memory twice over.
      wake_.wait(lock, [&] { return stop_ || (!todo_.empty() && held_ < kAheadBytes); });
      if (stop_) return;
      std::unique_ptr<Job> job = std::move(todo_.front());
      todo_.pop_front();
      ++busy_;
      lock.unlock();
      job->Draw();
      lock.lock();
      --busy_;
      held_ += job->pixels.argb.size() * sizeof(Uint32);
      done_.push_back(std::move(job));
    }
  }

  static constexpr size_t kAheadBytes = 8u << 20;
  size_t held_ = 0;  // bytes of pixels drawn and not yet uploaded

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::unique_ptr<Job>> todo_;
  std::vector<std::unique_ptr<Job>> done_;
  int busy_ = 0;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once everything above is ready
};

Pictures::Pictures(SDL_Renderer* renderer, PictureFonts fonts)
    : renderer_(renderer),
      fonts_(std::move(fonts)),
      finder_(std::make_unique<FontFinder>(fonts_.fontSetUp)),
      compositions_(std::make_unique<Compositions>()),
      wholes_(std::make_unique<Wholes>()) {
  glyphs_ = std::make_unique<Glyphs>();
  if (TTF_Init() == 0)
    ttfStarted_ = true;
  else
    Log::Warning(std::string("Pictures: SDL_ttf did not start: ") + TTF_GetError());
}

Pictures::~Pictures() {
  worker_.reset();  // joins: nothing is drawn while the rest goes
  for (auto* map : {&entries_, &labels_})
    for (auto& [name, e] : *map)
      for (Variant& v : e->variants) v.Release();
  for (auto& [key, font] : labelFonts_) TTF_CloseFont(font);
  for (LabelFace& f : faces_)
    if (f.probe) TTF_CloseFont(f.probe);
  if (emojiFont_) TTF_CloseFont(emojiFont_);
  if (ttfStarted_) TTF_Quit();
}

void Pictures::BeginFrame(int ticks) {
  ++frame_;
  const long long before = ticks_;
  ticks_ += std::max(1, ticks);
  if (ticks_ / 60 == before / 60) return;
  // Once a second: the frame of each such sweep is kept, so the frame about kKeepFrames ticks ago is known
  // however fast frames came meanwhile.
  sweeps_.push_back(frame_);
  if (sweeps_.size() > kKeepFrames / 60 + 1) sweeps_.pop_front();
  const long long keepFrom = sweeps_.size() > kKeepFrames / 60 ? sweeps_.front() : 0;
  Forget([&](const Variant& v) {
    return v.texture ? v.lastAsked < keepFrom : !v.queued && v.lastAsked < frame_ - 2;
  });
}

void Pictures::ForgetOtherScenes() {
  Forget([&](const Variant& v) { return v.texture && v.lastAsked < sceneFrame_; });
}

size_t Pictures::OtherScenesBytes() const {
  size_t bytes = 0;
  for (auto* map : {&entries_, &labels_})
    for (auto& [name, e] : *map)
      for (const Variant& v : e->variants)
        if (v.texture && v.lastAsked < sceneFrame_) bytes += static_cast<size_t>(v.texW) * static_cast<size_t>(v.texH) * 4;
  return bytes;
}

void Pictures::Forget(const std::function<bool(const Variant&)>& stale) {
  std::vector<std::string_view> inUse;  // what the cuts and compositions still shown are taken from
  for (auto* map : {&entries_, &labels_})
    for (auto& [name, e] : *map) {
      std::erase_if(e->variants, [&](Variant& v) {
        const bool drop = stale(v);
        if (drop) v.Release();
        return drop;
      });
      if (e->variants.empty()) {
        if (e->master) glyphs_->Release(*e->master);  // a board or a new size decodes it again
        continue;
      }
      if (e->kind == Entry::Kind::Cut) inUse.push_back(e->source);
      if (e->kind == Entry::Kind::Composed) inUse.push_back(e->composed.composition);
    }
  auto used = [&](std::string_view name) { return std::find(inUse.begin(), inUse.end(), name) != inUse.end(); };
  wholes_->KeepOnly(used);
  compositions_->KeepOnly(used);
}

int Pictures::glyphsMadeHere() const { return glyphs_->madeOnOwnThread(); }

int Pictures::glyphsHeld() const {
  int n = 0;
  for (const auto& [name, e] : entries_)
    if (e->master && glyphs_->Holds(*e->master)) ++n;
  return n;
}

int Pictures::textureCount() const {
  int n = 0;
  for (auto* map : {&entries_, &labels_})
    for (auto& [name, e] : *map)
      for (const Variant& v : e->variants) n += v.texture ? 1 : 0;
  return n;
}

Pictures::Entry& Pictures::Find(const std::string& picture) {
  auto it = entries_.find(picture);
  if (it != entries_.end()) return *it->second;
  auto e = std::make_unique<Entry>();
  e->key = picture;
  e->source = picture;
  e->fallback = FallbackColor(picture);
  constexpr std::string_view kPrefix = "shape:";
  if (auto cut = ParseCutPicture(picture)) {
    e->kind = Entry::Kind::Cut;
    e->cut = cut->first;
    e->source = std::move(cut->second);
  } else if (auto board = ParseBoardPicture(picture)) {
    e->kind = Entry::Kind::Board;
    e->board = std::move(*board);
  } else if (auto part = ComposedPictures::Parse(picture)) {
    if (ComposedPictures::Find(part->composition)) {
      e->kind = Entry::Kind::Composed;
      e->composed = std::move(*part);
    } else {
      Log::Warning("Pictures: no composition for '" + picture + "'; a plain rounded shape stands in.");
    }
  } else if (picture.starts_with(kPrefix)) {
    e->shape = FindShape(std::string_view(picture).substr(kPrefix.size()));
    if (e->shape)
      e->kind = Entry::Kind::Shape;
    else
      Log::Warning("Pictures: no shape called '" + picture + "'; a plain rounded shape stands in.");
  } else {
    if (!emojiFontTried_) {
      emojiFontTried_ = true;
      const FontFile file = FontNamed(fonts_.emoji);
      if (ttfStarted_ && file) emojiFont_ = TTF_OpenFontIndex(file.path.c_str(), kEmojiPointSize, file.index);
      glyphs_->SetFont(emojiFont_);
      if (!emojiFont_)
        Log::Warning("Pictures: no emoji font " + fonts_.emoji +
                     (file ? " (" + std::string(TTF_GetError()) + ")" : std::string(" (fontconfig finds none)")) +
                     "; pictures are drawn as plain shapes.");
    }
    // The glyph itself (its PNG decoded) is made where it is first drawn: on the worker for a scene
    // drawn ahead, so that a scene switch decodes none on this thread.
    if (emojiFont_) {
      e->kind = Entry::Kind::Emoji;
      e->master = std::make_shared<EmojiMaster>();
      e->master->text = picture;
    } else {
      Log::Warning("Pictures: cannot draw '" + picture + "'; a plain rounded shape stands in.");
    }
  }
  return *entries_.emplace(picture, std::move(e)).first->second;
}

bool Pictures::FlatBox(const std::string& picture) {
  constexpr std::string_view kPrefix = "shape:";
  if (!picture.starts_with(kPrefix)) return false;
  const ShapeInfo* shape = FindShape(std::string_view(picture).substr(kPrefix.size()));
  return shape && shape->flat;
}

Pictures::Look Pictures::LookFor(const Entry& e, Color tint, float rotation, bool flipX) const {
  Look look;
  if (e.bakesTint()) look = {Quantize(tint.r), Quantize(tint.g), Quantize(tint.b), Quantize(tint.a), 0, false};
  int degrees = static_cast<int>(std::lround(rotation)) % 360;
  look.rotation = static_cast<std::uint16_t>(degrees < 0 ? degrees + 360 : degrees);
  look.flip = flipX;
  return look;
}

// The texture size for a picture drawn w×h output pixels: a soft one (a sky, a halo) is painted smaller and
// stretched. A turned look is copied pixel for pixel, so it is painted at full size.
int Pictures::Side(const Entry& e, int pixels, const Look& look) {
  float detail = 1;
  if (e.kind == Entry::Kind::Shape) detail = e.shape->detail;
  if (e.kind == Entry::Kind::Composed && e.composed.part == PartKind::Halo) detail = 0.5f;  // a soft glow
  if (detail < 1 && look.rotation == 0 && !look.flip)
    pixels = static_cast<int>(std::lround(static_cast<float>(pixels) * detail));
  return std::clamp(pixels, 1, kMaxSide);
}

Picture Pictures::Get(const std::string& picture, int w, int h, Color tint, float rotation, bool flipX) {
  Entry& e = Find(picture);
  const Look look = LookFor(e, tint, rotation, flipX);
  return Choose(e, Side(e, w, look), Side(e, h, look), look);
}

// ------------------------------------------------------------------ asking ahead

// A picture seen before is queued at once; a new one (its glyph drawn, its fonts opened) and every label
// wait for Pump, so that asking for a whole scene stays quick.
void Pictures::Prepare(const std::string& picture, int w, int h, Color tint, float rotation, bool flipX) {
  auto it = entries_.find(picture);
  if (it == entries_.end()) {
    asks_.push_back({false, picture, w, h, tint, rotation, flipX});
    return;
  }
  Entry& e = *it->second;
  const Look look = LookFor(e, tint, rotation, flipX);
  Queue(e, false, Side(e, w, look), Side(e, h, look), look);
}

void Pictures::PrepareLabel(const std::string& text, int pixelHeight, Color color, float widthPerHeight,
                            int maxLines) {
  asks_.push_back({true, text, 0, pixelHeight, color, 0, false, widthPerHeight, maxLines});
}

void Pictures::Answer(const Ask& ask) {
  if (!ask.label) {
    Entry& e = Find(ask.source);
    const Look look = LookFor(e, ask.color, ask.rotation, ask.flip);
    Queue(e, false, Side(e, ask.w, look), Side(e, ask.h, look), look);
    return;
  }
  const Color color = ask.color;
  // A label in a box is made as it will be drawn: its lines, at the height they fit at.
  LabelFit fit{{ask.source}, std::clamp(ask.h, 1, kMaxSide)};
  if (ask.widthPerHeight > 0) fit = FitLabel(ask.source, ask.h, ask.widthPerHeight, ask.lines);
  for (const std::string& line : fit.lines) {
    Entry& e = FindLabel(line);
    if (!Drawable(e, fit.pixelHeight)) continue;  // drawn as a bar: nothing to make ahead
    Queue(e, true, 0, fit.pixelHeight,
          Look{Quantize(color.r), Quantize(color.g), Quantize(color.b), Quantize(color.a), 0, false});
  }
}

void Pictures::Queue(Entry& e, bool label, int w, int h, const Look& look) {
  Variant* v = nullptr;
  for (Variant& each : e.variants)
    if (each.w == w && each.h == h && each.look == look) v = &each;
  if (v && v->texture) {
    v->lastAsked = std::max(v->lastAsked, frame_);  // still wanted: the scene holds it, shown or not
    return;
  }
  if (v && v->queued) return;
  if (!v) {
    e.variants.push_back(Variant{});
    v = &e.variants.back();
    v->w = w, v->h = h, v->look = look, v->lastAsked = frame_ - 2;
  }
  v->queued = true;
  auto job = std::make_unique<Job>();
  job->label = label;
  job->source = label ? e.source : e.key;
  job->w = w, job->h = h, job->look = look;
  Describe(e, *job);
  job->onWorker = !label && OnWorker(e);
  if (!job->onWorker) {
    labelJobs_.push_back(std::move(job));
    return;
  }
  if (!worker_) worker_ = std::make_unique<Worker>();
  worker_->Push(std::move(job));
}

void Pictures::Land(Job& job) {
  Entry& e = job.label ? FindLabel(job.source) : Find(job.source);
  Variant* v = nullptr;
  for (Variant& each : e.variants)
    if (each.w == job.w && each.h == job.h && each.look == job.look) v = &each;
  if (!v) {  // forgotten meanwhile (the entry was full): still wanted
    e.variants.push_back(Variant{});
    v = &e.variants.back();
    v->w = job.w, v->h = job.h, v->look = job.look;
  }
  v->queued = false;
  v->lastAsked = std::max(v->lastAsked, frame_);
  if (!job.label) NoteMissingGlyph(e);
  if (v->texture) return;  // made at first sight meanwhile
  if (!job.onWorker) {
    Make(e, *v);
    return;
  }
  v->texW = job.pixels.w, v->texH = job.pixels.h;
  v->opaque = job.pixels.opaque;
  v->texture = Upload(renderer_, job.pixels);
  v->core = job.pixels.core;
}

bool Pictures::Pump(double budgetMs) {
  const auto start = std::chrono::steady_clock::now();
  auto spent = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
  if (worker_)
    for (std::unique_ptr<Job>& job : worker_->TakeDone()) landing_.push_back(std::move(job));
  size_t landed = 0, bytes = 0;
  while (landed < landing_.size() && spent() < budgetMs) {
    bytes += landing_[landed]->pixels.argb.size() * sizeof(Uint32);
    Land(*landing_[landed++]);
  }
  landing_.erase(landing_.begin(), landing_.begin() + static_cast<std::ptrdiff_t>(landed));
  if (worker_ && bytes > 0) worker_->Uploaded(bytes);
  size_t answered = 0;
  while (answered < asks_.size() && spent() < budgetMs) Answer(asks_[answered++]);
  asks_.erase(asks_.begin(), asks_.begin() + static_cast<std::ptrdiff_t>(answered));
  size_t made = 0;
  while (made < labelJobs_.size() && spent() < budgetMs) Land(*labelJobs_[made++]);
  labelJobs_.erase(labelJobs_.begin(), labelJobs_.begin() + static_cast<std::ptrdiff_t>(made));
  return pending() == 0;
}

int Pictures::pending() const {
  return (worker_ ? worker_->waiting() : 0) + static_cast<int>(landing_.size() + labelJobs_.size() + asks_.size());
}

Picture Pictures::Choose(Entry& e, int w, int h, const Look& look) {
  constexpr size_t kNone = static_cast<size_t>(-1);
  auto& vs = e.variants;
  auto find = [&](int fw, int fh, const Look& l) {
    for (size_t i = 0; i < vs.size(); ++i)
      if (vs[i].w == fw && vs[i].h == fh && vs[i].look == l) return i;
    return kNone;
  };
  auto result = [&](size_t i) {
    Variant& v = vs[i];
    v.lastAsked = frame_;
    Picture p;
    p.texture = v.texture;
    p.width = v.texW, p.height = v.texH, p.boxW = v.w, p.boxH = v.h;
    p.tintBaked = e.bakesTint();
    p.alpha = static_cast<float>(v.look.a) / 255;
    p.rotation = v.look.rotation, p.flipped = v.look.flip;
    p.opaque = v.opaque;
    p.coreX = v.core.x, p.coreY = v.core.y, p.coreW = v.core.w, p.coreH = v.core.h;
    p.lineTop = v.lineTop, p.lineHeight = v.lineHeight;
    return p;
  };
  // Room for one more: forget the least recently asked variant, never one asked for this frame (its
  // texture may be waiting in the caller's draw list).
  auto record = [&](int rw, int rh, const Look& l) {
    if (vs.size() >= kVariantsPerEntry) {
      auto oldest = std::min_element(vs.begin(), vs.end(),
                                     [](const Variant& a, const Variant& b) { return a.lastAsked < b.lastAsked; });
      if (oldest->lastAsked < frame_) {
        oldest->Release();
        vs.erase(oldest);
      }
    }
    Variant v;
    v.w = rw, v.h = rh, v.look = l, v.lastAsked = frame_ - 2;
    vs.push_back(v);
    return vs.size() - 1;
  };
  auto made = [&](size_t i) {
    if (!vs[i].texture) Make(e, vs[i]);
    return result(i);
  };
  // A made picture of another size to stand in for this one: the smallest that is at least as large
  // (drawn smaller, it stays sharp), else the largest. Never one much smaller than wanted: stretched up,
  // a picture made while tiny (a piece growing in) shows as a blurred square of its mean colour.
  auto standInFor = [&](const Look& l) {
    size_t best = kNone;
    auto covers = [&](const Variant& v) { return v.w >= w && v.h >= h; };
    auto area = [](const Variant& v) { return static_cast<long long>(v.w) * v.h; };
    for (size_t i = 0; i < vs.size(); ++i) {
      const Variant& v = vs[i];
      if (!(v.look == l) || !v.texture) continue;
      if (best == kNone || (covers(v) && !covers(vs[best])) ||
          (covers(v) == covers(vs[best]) && (covers(v) ? area(v) < area(vs[best]) : area(v) > area(vs[best]))))
        best = i;
    }
    if (best != kNone && (vs[best].w * 3 < w * 2 || vs[best].h * 3 < h * 2)) return kNone;
    return best;
  };

  size_t exact = find(w, h, look);
  if (exact != kNone && vs[exact].texture) return result(exact);
  if (exact != kNone && vs[exact].lastAsked < frame_ - 1) vs[exact].askedFrom = frame_;  // asked anew
  // Asked for in every frame for a while, the look stays: make it. A look on the move (a fade) is asked
  // for once, or twice when a quick frame follows a slow one; two sprites fading together ask twice a frame.
  constexpr long long kSettleFrames = 3;
  if (exact != kNone && frame_ - vs[exact].askedFrom >= kSettleFrames) {
    // Where pictures are drawn ahead, one that settles at a new size is drawn off the main thread; the
    // stretched picture of another size stands in meanwhile.
    if (worker_ && e.kind != Entry::Kind::Label && look == look.Upright()) {
      const size_t standIn = standInFor(look);
      if (standIn != kNone) {
        if (!vs[exact].queued) Queue(e, false, w, h, look);
        vs[exact].lastAsked = frame_;
        return result(standIn);
      }
    }
    return made(exact);
  }
  if (exact == kNone) {
    exact = record(w, h, look);
    vs[exact].askedFrom = frame_;
  }
  vs[exact].lastAsked = frame_;
  // A passing look: the upright opaque picture of this colour, at this size or any other, will do.
  Look upright = look.Upright();
  if (upright == look) {
    const size_t standIn = standInFor(upright);
    if (standIn != kNone) return result(standIn);
    return made(exact);  // nothing to stand in: the first sight of a picture is made at once
  }
  size_t same = find(w, h, upright);
  if (same != kNone && vs[same].texture) return result(same);
  const size_t standIn = standInFor(upright);
  if (standIn != kNone) return result(standIn);
  // At first sight make the look itself (most stay put); once it has been seen another way, the look is
  // on the move (a fade, a spin), and one upright picture serves every frame of it.
  bool seen =
      std::any_of(vs.begin(), vs.end(), [&](const Variant& v) { return v.texture && v.look.Upright() == upright; });
  if (!seen) {
    // Coming in from nearly clear (a panel fading in): its upright picture is drawn ahead on the worker,
    // and for the frame or two that takes nothing shows, where making it here would hold the frame.
    if (worker_ && look.a < kFadingIn && OnWorker(e)) {
      Queue(e, false, w, h, upright);
      return Picture{};
    }
    return made(exact);
  }
  if (same == kNone) same = record(w, h, upright);
  return made(same);
}

void Pictures::Make(Entry& e, Variant& v) {
  if (e.kind == Entry::Kind::Label) {
    SDL_Surface* s = LabelSurface(e, v.h, SDL_Color{v.look.r, v.look.g, v.look.b, v.look.a}, &v.lineTop, &v.lineHeight);
    if (!s) return;
    v.texture = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (!v.texture) return;
    SDL_SetTextureBlendMode(v.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(v.texture, SDL_ScaleModeLinear);
    SDL_QueryTexture(v.texture, nullptr, nullptr, &v.texW, &v.texH);
    v.opaque = false;
    return;
  }
  ++picturesMadeHere_;
  if (!OnWorker(e)) {
    Color tint = v.look.color();
    const float alpha = tint.a;
    tint.a = 1;
    Image img = std::move(Render(e, v.w, v.h, tint).img);
    TintImage(img, Color::White(), alpha);
    if (v.look.rotation != 0 || v.look.flip) img = TurnImage(img, v.look.rotation, v.look.flip);
    Pixels px = ToPixels(img);
    v.texW = px.w, v.texH = px.h;
    v.opaque = px.opaque;
    v.texture = Upload(renderer_, px);
    v.core = px.core;
    return;
  }
  Job job;
  job.w = v.w, job.h = v.h, job.look = v.look;
  Describe(e, job);
  job.Draw();
  NoteMissingGlyph(e);
  v.texW = job.pixels.w, v.texH = job.pixels.h;
  v.opaque = job.pixels.opaque;
  v.texture = Upload(renderer_, job.pixels);
  v.core = job.pixels.core;
}

Pictures::Rendered Pictures::Render(Entry& e, int w, int h, Color tint) {
  Rendered out;
  switch (e.kind) {
    case Entry::Kind::Board: {
      Entry& emoji = Find(e.board.emoji);
      out.img = BoardImage(e.board, MasterOf(emoji), w, h);
      TintImage(out.img, tint, 1);
      return out;
    }
    case Entry::Kind::Cut: {
      const Size size = WholeSize(e.cut, w, h);
      std::shared_ptr<const Image> whole = wholes_->Get(e.source, size.w, size.h, [&] {
        return std::move(Render(Find(e.source), size.w, size.h, Color::White()).img);
      });
      out.img = CutImage(e.cut, *whole, w, h);
      TintImage(out.img, tint, 1);
      return out;
    }
    case Entry::Kind::Composed: {
      Job job;
      Describe(e, job);
      if (job.composition) {
        out.img = compositions_->Part(job.composition, e.composed, w, h, job.inks);
        TintImage(out.img, tint, 1);
        return out;
      }
      [[fallthrough]];
    }
    default:  // an emoji, a shape, or a composition gone since: the stand-in tile
      out.img = Ink{e.kind, e.shape, e.master, e.fallback, glyphs_.get()}.Draw(w, h, tint, 1);
      return out;
  }
}


const PackedImage* Pictures::MasterOf(Entry& e) {
  if (e.kind != Entry::Kind::Emoji || !e.master) return nullptr;
  const PackedImage* glyph = glyphs_->Get(*e.master).get();  // kept alive by the master
  NoteMissingGlyph(e);
  return glyph;
}

void Pictures::NoteMissingGlyph(Entry& e) {
  if (e.kind != Entry::Kind::Emoji || !e.master || !glyphs_->KnownMissing(*e.master)) return;
  Log::Warning("Pictures: cannot draw '" + e.key + "'; a plain rounded shape stands in.");
  e.kind = Entry::Kind::Fallback;
}

bool Pictures::OnWorker(const Entry& e) {
  return Job::WorkerCanDraw(e.kind) || (e.kind == Entry::Kind::Cut && Job::CutSourceOnWorker(Find(e.source).kind));
}

void Pictures::Describe(Entry& e, Job& job) {
  job.kind = e.kind;
  job.shape = e.shape;
  job.master = e.master;
  job.fallback = e.fallback;
  job.glyphs = glyphs_.get();
  auto describeBoard = [&](const BoardPicture& board) {
    job.board = board;
    job.boardMaster = Find(board.emoji).master;
  };
  if (e.kind == Entry::Kind::Board) {
    describeBoard(e.board);
    return;
  }
  if (e.kind == Entry::Kind::Cut) {
    const Entry& whole = Find(e.source);
    if (!Job::CutSourceOnWorker(whole.kind)) return;
    job.cut = e.cut;
    job.wholeName = e.source;
    job.whole = {whole.kind, whole.shape, whole.master, whole.fallback, glyphs_.get()};
    job.wholeIsBoard = whole.kind == Entry::Kind::Board;
    if (job.wholeIsBoard) describeBoard(whole.board);
    job.wholes = wholes_.get();
    return;
  }
  if (e.kind != Entry::Kind::Composed) return;
  job.composition = ComposedPictures::Shared(e.composed.composition);
  if (!job.composition) {  // gone since: a plain rounded shape stands in, as for any picture not found
    job.kind = Entry::Kind::Fallback;
    return;
  }
  job.part = e.composed;
  job.compositions = compositions_.get();
  for (const PictureLayer& layer : job.composition->layers) {
    const Entry& le = Find(layer.picture);
    job.inks.push_back({le.kind, le.shape, le.master, le.fallback, glyphs_.get()});
  }
}

}  // namespace Kinnoli::Sdl
