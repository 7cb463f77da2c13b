// SPDX-License-Identifier: GPL-3.0-or-later
#include "backends/sdl/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>

#include "platform/core/animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/physics.h"
#include "platform/core/ui.h"

namespace Kinnoli::Sdl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); }
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
Vec2 Rotate(Vec2 p, float degrees) {
  float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Particle randomness: a pure function of the system, the particle and which number is wanted.
std::uint32_t Mix32(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}
float Rand01(std::uint32_t seed, int particle, int which) {
  std::uint32_t x = Mix32(seed ^ Mix32(static_cast<std::uint32_t>(particle) * 0x9E3779B1u +
                                       static_cast<std::uint32_t>(which) * 0x85EBCA77u));
  return static_cast<float>(x >> 8) / 16777216.0f;
}
std::uint32_t HashName(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

const std::string kStar = "⭐";
const std::string kSparkles = "✨";
const std::string kDot = "shape:dot";
const std::string kDrop = "shape:drop";

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, PictureFonts fonts)
    : renderer_(renderer), pictures_(renderer, std::move(fonts)) {
  items_.reserve(512);
  effects_.reserve(16);
  flakes_.reserve(4 * 128);
  flakeIndices_.reserve(6 * 128);
}

SceneRenderer::~SceneRenderer() {
  if (layerTexture_) SDL_DestroyTexture(layerTexture_);
}

// ------------------------------------------------------------------ collecting

void SceneRenderer::Frame::Clear() {
  cmds.clear();
  vertices.clear();
  indices.clear();
}

void SceneRenderer::SetView(Engine& engine) {
  now_ = engine.time();
  stepBlend_ = engine.stepBlend();
  width_ = engine.screenWidth();
  height_ = engine.screenHeight();
  float ortho = 5;
  Color background{0.5f, 0.8f, 1, 1};
  cameraPos_ = {};
  if (Camera* cam = MainCamera()) {
    ortho = cam->orthographicSize > 0 ? cam->orthographicSize : 5;
    background = cam->backgroundColor;
    cameraPos_ = cam->transform().position().xy();
  }
  ppu_ = static_cast<float>(height_) / (2 * ortho);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  outScale_ = sx > 0 ? sx : 1;
  frame_.background = {Byte(background.r), Byte(background.g), Byte(background.b), 255};
}

void SceneRenderer::Draw(Engine& engine) {
  ++frameNo_;
  // Pictures age by time: a frame of a screen standing still, stepped at half the rate, counts twice.
  const double since = engine.realtime() - lastRealtime_;
  lastRealtime_ = engine.realtime();
  pictures_.BeginFrame(static_cast<int>(std::lround(std::clamp(since, 0.0, 1.0) * 60)));
  SetView(engine);

  frame_.Clear();
  frame_.width = width_;
  frame_.height = height_;
  frame_.scale = outScale_;

  items_.clear();
  effects_.clear();
  seq_ = 0;
  for (const auto& root : engine.roots())
    if (root->active()) Visit(*root, Xf{});
  // Trails whose piece went away (or hid) start afresh when it comes back.
  std::erase_if(trails_, [&](const auto& kv) { return kv.second.seen != frameNo_ || !kv.second.owner; });

  std::sort(items_.begin(), items_.end(),
            [](const Item& a, const Item& b) { return a.order != b.order ? a.order < b.order : a.seq < b.seq; });
  for (const Item& item : items_) {
    switch (item.kind) {
      case Kind::Picture: DrawPicture(item); break;
      case Kind::Label: DrawLabel(item); break;
      case Kind::TrailRibbon: DrawTrail(item); break;
      case Kind::Line: DrawLine(item); break;
      case Kind::Particles: DrawParticles(item); break;
    }
  }
  Execute();
}

// ------------------------------------------------------------------ running the commands

size_t SceneRenderer::CommonPrefix(const Frame& a, const Frame& b) {
  if (a.width != b.width || a.height != b.height || a.scale != b.scale ||
      std::memcmp(&a.background, &b.background, sizeof(SDL_Color)) != 0)
    return 0;
  size_t n = std::min(a.cmds.size(), b.cmds.size()), i = 0;
  auto sameVertex = [](const SDL_Vertex& x, const SDL_Vertex& y) {
    return x.position.x == y.position.x && x.position.y == y.position.y && x.tex_coord.x == y.tex_coord.x &&
           x.tex_coord.y == y.tex_coord.y && std::memcmp(&x.color, &y.color, sizeof(SDL_Color)) == 0;
  };
  for (; i < n; ++i) {
    const Cmd& x = a.cmds[i];
    const Cmd& y = b.cmds[i];
    if (x.op != y.op || x.texture != y.texture || x.blend != y.blend ||
        std::memcmp(&x.color, &y.color, sizeof(SDL_Color)) != 0 || x.rect.x != y.rect.x || x.rect.y != y.rect.y ||
        x.rect.w != y.rect.w || x.rect.h != y.rect.h || std::memcmp(&x.source, &y.source, sizeof(SDL_Rect)) != 0 ||
        x.vertexCount != y.vertexCount || x.indexCount != y.indexCount)
      break;
    bool same = true;
    for (int k = 0; k < x.vertexCount && same; ++k)
      same = sameVertex(a.vertices[static_cast<size_t>(x.firstVertex + k)],
                        b.vertices[static_cast<size_t>(y.firstVertex + k)]);
    for (int k = 0; k < x.indexCount && same; ++k)
      same = a.indices[static_cast<size_t>(x.firstIndex + k)] == b.indices[static_cast<size_t>(y.firstIndex + k)];
    if (!same) break;
  }
  return i;
}

void SceneRenderer::Run(const Frame& f, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    const Cmd& c = f.cmds[i];
    switch (c.op) {
      case Cmd::Op::Copy:
        SDL_SetTextureBlendMode(c.texture, c.blend);
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.color.a);
        SDL_RenderCopyF(renderer_, c.texture, c.source.w > 0 ? &c.source : nullptr, &c.rect);
        break;
      case Cmd::Op::Triangles:
        if (c.texture) {  // the vertices carry the colour; SDL would multiply in the texture's own too
          SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
          SDL_SetTextureColorMod(c.texture, 255, 255, 255);
          SDL_SetTextureAlphaMod(c.texture, 255);
        } else {
          SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometry(renderer_, c.texture, f.vertices.data() + c.firstVertex, c.vertexCount,
                           f.indices.data() + c.firstIndex, c.indexCount);
        break;
      case Cmd::Op::Fill:
        SDL_SetRenderDrawBlendMode(renderer_, c.blend);
        SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(renderer_, &c.rect);
        break;
    }
  }
}

bool SceneRenderer::BuildLayer(size_t count) {
  // The layer matches the view in output pixels, so copying it back is a plain row copy.
  int w = static_cast<int>(static_cast<float>(width_) * outScale_),
      h = static_cast<int>(static_cast<float>(height_) * outScale_);
  if (w <= 0 || h <= 0 || !SDL_RenderTargetSupported(renderer_)) return false;
  if (!layerTexture_ || layerW_ != w || layerH_ != h) {
    if (layerTexture_) SDL_DestroyTexture(layerTexture_);
    layerTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    layerW_ = w, layerH_ = h;
    if (!layerTexture_) return false;
  }
  if (SDL_SetRenderTarget(renderer_, layerTexture_) != 0) return false;
  SDL_RenderSetScale(renderer_, outScale_, outScale_);
  SDL_SetRenderDrawColor(renderer_, frame_.background.r, frame_.background.g, frame_.background.b, 255);
  SDL_RenderClear(renderer_);
  Run(frame_, 0, count);
  SDL_SetRenderTarget(renderer_, nullptr);
  layer_.Clear();
  layer_.background = frame_.background;
  layer_.width = frame_.width, layer_.height = frame_.height, layer_.scale = frame_.scale;
  layer_.cmds.assign(frame_.cmds.begin(), frame_.cmds.begin() + static_cast<std::ptrdiff_t>(count));
  layer_.vertices = frame_.vertices;
  layer_.indices = frame_.indices;
  return true;
}

void SceneRenderer::Execute() {
  constexpr size_t kWorthKeeping = 3;  // fewer still commands than this are cheaper to draw again
  // Nothing moved, faded or came: the target already shows this frame.
  const bool sameView = frame_.width == previous_.width && frame_.height == previous_.height &&
                        frame_.scale == previous_.scale &&
                        std::memcmp(&frame_.background, &previous_.background, sizeof(SDL_Color)) == 0;
  if (shown_ && sameView && frame_.cmds.size() == previous_.cmds.size() &&
      CommonPrefix(frame_, previous_) == frame_.cmds.size()) {
    changed_ = false;
    return;
  }
  changed_ = shown_ = true;
  size_t kept = layerValid_ ? layer_.cmds.size() : 0;
  bool useLayer = layerValid_ && CommonPrefix(frame_, layer_) >= kept;
  // Anything in a layer that no longer matches may have changed or gone: never show it again.
  if (!useLayer) layerValid_ = false, kept = 0;
  // More has stood still since the frame before than the layer holds: keep that instead, when it is
  // enough more to pay for drawing it again, or the whole frame. A valid layer only grows once the extra
  // part has stood still a while: something that pauses between moves would otherwise rebuild it on
  // every other frame. A layer that went (a part under it changed) is rebuilt at once.
  size_t still = CommonPrefix(frame_, previous_);
  bool allStill = still == frame_.cmds.size() && still > kept;
  bool more = still >= kWorthKeeping && still >= kept + kWorthKeeping;
  stillGrowth_ = more ? (stillGrowth_ == 0 ? still : std::min(stillGrowth_, still)) : 0;
  growFrames_ = more ? growFrames_ + 1 : 0;
  const bool grow = more && (!layerValid_ || growFrames_ >= kSettleFrames);
  if (still >= kWorthKeeping && (grow || allStill)) {
    const size_t keep = allStill || !layerValid_ ? still : stillGrowth_;
    if (BuildLayer(keep))
      useLayer = layerValid_ = true, kept = keep;
    else
      useLayer = layerValid_ = false, kept = 0;
    stillGrowth_ = 0;
    growFrames_ = 0;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, frame_.background.r, frame_.background.g, frame_.background.b, 255);
  SDL_RenderClear(renderer_);
  if (useLayer) {
    SDL_SetTextureBlendMode(layerTexture_, SDL_BLENDMODE_NONE);
    SDL_FRect all{0, 0, (static_cast<float>(layerW_) + 0.01f) / outScale_,
                  (static_cast<float>(layerH_) + 0.01f) / outScale_};
    SDL_RenderCopyF(renderer_, layerTexture_, nullptr, &all);
    Run(frame_, kept, frame_.cmds.size());
    layered_ = static_cast<int>(kept);
  } else {
    Run(frame_, 0, frame_.cmds.size());
    layered_ = 0;
  }
  drawn_ = static_cast<int>(frame_.cmds.size());
  std::swap(previous_, frame_);
}

SceneRenderer::Xf SceneRenderer::Child(const Xf& parent, const Transform& t) {
  Xf xf;
  Vec2 local{t.localPosition.x * parent.scale.x, t.localPosition.y * parent.scale.y};
  xf.pos = parent.pos + Rotate(local, parent.rot);
  xf.scale = {parent.scale.x * t.localScale.x, parent.scale.y * t.localScale.y};
  xf.rot = parent.rot + t.localRotation;
  return xf;
}

void SceneRenderer::Visit(SceneObject& o, const Xf& parent) {
  Xf xf = Child(parent, o.transform);
  // Bodies are shown between their last two physics steps, so motion is smooth at any frame rate.
  if (auto* body = o.Get<RigidBody>(); body && body->enabled) {
    Vec2 offset;
    float turn = 0;
    body->DrawOffset(stepBlend_, offset, turn);
    xf.pos = xf.pos + offset;
    xf.rot += turn;
  }

  // A running trigger motion moves this object and everything under it, about its own position.
  size_t effectsBefore = effects_.size();
  if (auto* anim = o.Get<AnimationController>(); anim && anim->enabled) {
    MotionPose pose = PoseOf(*anim, now_);
    if (!pose.identity()) effects_.push_back({pose, xf.pos});
  }
  Collect(o, xf);
  for (const auto& child : o.children())
    if (child->active()) Visit(*child, xf);
  effects_.resize(effectsBefore);
}

void SceneRenderer::Place(Item& item) const {
  for (size_t i = effects_.size(); i-- > 0;) {
    const Effect& e = effects_[i];
    item.centre = ApplyPose(e.pose, e.pivot, item.centre);
    item.size = {item.size.x * e.pose.scale.x, item.size.y * e.pose.scale.y};
    item.rotation += e.pose.rotation;
  }
}

void SceneRenderer::Collect(SceneObject& o, const Xf& xf) {
  for (const auto& c : o.components()) {
    Component* comp = c.get();
    if (!comp->enabled) continue;
    Item item;
    item.seq = seq_++;
    item.source = comp;
    item.centre = xf.pos;
    item.rotation = xf.rot;
    item.xf = xf;
    if (auto* r = dynamic_cast<Drawable*>(comp)) {
      item.order = r->sortingOrder;
      item.size = {r->size.x * std::fabs(xf.scale.x), r->size.y * std::fabs(xf.scale.y)};
      item.flip = xf.scale.x < 0;
      if (auto* s = dynamic_cast<Sprite*>(r)) {
        if (!s->sprite || s->sprite->picture.empty()) continue;
        item.color = s->color;
        item.flip = item.flip != s->flipX;
      } else if (auto* img = dynamic_cast<Image*>(r)) {
        item.color = img->color;
      } else if (auto* text = dynamic_cast<Text*>(r)) {
        if (text->text.empty()) continue;
        item.kind = Kind::Label;
        item.color = text->color;
        item.size = {text->fontSize * std::fabs(xf.scale.x), text->fontSize * std::fabs(xf.scale.y)};
      } else if (auto* trail = dynamic_cast<Trail*>(r)) {
        item.kind = Kind::TrailRibbon;
        item.color = trail->color;
        Place(item);
        item.trail = TrackTrail(*trail, item.centre);
        items_.push_back(item);
        continue;
      } else if (auto* line = dynamic_cast<LineDrawing*>(r)) {
        if (line->points.size() < 2) continue;
        item.kind = Kind::Line;
        item.color = line->color;
      } else {
        continue;
      }
      // "_Threshold" dissolves a picture: 0 whole, rising to 1 it fades and shrinks away.
      if (float th = Clamp01(r->material.GetFloat("_Threshold")); th > 0) {
        item.color.a *= 1 - th;
        item.size = item.size * (1 - 0.5f * th);
      }
      item.color.a *= GroupAlpha::Of(o);
      if (item.color.a <= 0) continue;
      Place(item);
      items_.push_back(item);
    } else if (auto* ps = dynamic_cast<ParticleEffect*>(comp)) {
      if (!ps->isPlaying()) continue;
      item.kind = Kind::Particles;
      item.order = ps->sortingOrder;
      item.color = ps->color;
      item.size = {std::fabs(xf.scale.x), std::fabs(xf.scale.y)};
      Place(item);
      items_.push_back(item);
    }
  }
}

// ------------------------------------------------------------------ asking ahead


void SceneRenderer::Prepare(Engine& engine) {
  SetView(engine);
  for (const auto& root : engine.roots()) PrepareTree(*root, Xf{});
}

void SceneRenderer::PrepareTree(SceneObject& o, const Xf& parent) {
  // An object shrunk to nothing is one that grows in later (a piece, a basket): ready it at its grown
  // size, or it would first be drawn tiny and stretched up while it grows.
  Transform grown = o.transform;
  for (float* s : {&grown.localScale.x, &grown.localScale.y})
    if (std::fabs(*s) < 0.05f) *s = 1;
  const Xf xf = Child(parent, grown);
  // Disabled or hidden ones too: they are shown later (panels, the egg, the next pieces).
  for (const auto& c : o.components()) {
    const auto* r = dynamic_cast<const Drawable*>(c.get());
    if (!r) continue;
    const SpriteRef* sprite = nullptr;
    Color color;
    bool flip = xf.scale.x < 0;
    if (const auto* s = dynamic_cast<const Sprite*>(r)) {
      sprite = &s->sprite, color = s->color, flip = flip != s->flipX;
    } else if (const auto* img = dynamic_cast<const Image*>(r)) {
      sprite = &img->sprite, color = img->color;
    } else if (const auto* text = dynamic_cast<const Text*>(r)) {
      const float h = Pixels(text->fontSize * std::fabs(xf.scale.y));
      Color ink = text->color;
      if (ink.a <= 0) ink.a = 1;
      const float stretch = std::fabs(xf.scale.y) > 0 ? std::fabs(xf.scale.x / xf.scale.y) : 1;
      const float widest = Pixels(text->maxWidth * std::fabs(xf.scale.x));
      if (!text->text.empty() && h >= 1)
        pictures_.PrepareLabel(WithoutMarkup(text->text), OutputPixels(h), ink,
                               text->maxWidth > 0 && stretch > 0 ? widest / (h * stretch) : 0, text->maxLines);
      continue;
    } else {
      continue;
    }
    if (!*sprite || (*sprite)->picture.empty()) continue;
    const Vec2 size{Pixels(r->size.x * std::fabs(xf.scale.x)), Pixels(r->size.y * std::fabs(xf.scale.y))};
    if (size.x < 0.5f || size.y < 0.5f) continue;
    if (color.a <= 0) color.a = 1;
    pictures_.Prepare((*sprite)->picture, OutputPixels(size.x), OutputPixels(size.y), color, xf.rot, flip);
  }
  for (const auto& child : o.children()) PrepareTree(*child, xf);
}

void SceneRenderer::Repeat() {
  if (previous_.cmds.empty() && previous_.width == 0) return;
  shown_ = true;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, previous_.background.r, previous_.background.g, previous_.background.b, 255);
  SDL_RenderClear(renderer_);
  Run(previous_, 0, previous_.cmds.size());
}

SceneRenderer::TrailRibbon* SceneRenderer::TrackTrail(const Trail& t, Vec2 at) {
  TrailRibbon& trail = trails_[&t];
  if (trail.owner.Get() != &t) trail = TrailRibbon{};  // a new renderer where a gone one lived
  trail.owner = &t;
  trail.seen = frameNo_;
  constexpr int kCap = static_cast<int>(std::tuple_size_v<decltype(trail.points)>);
  while (trail.count > 0 && now_ - trail.points[static_cast<size_t>(trail.first)].t > t.time) {
    trail.first = (trail.first + 1) % kCap;
    --trail.count;
  }
  const TrailPoint* last =
      trail.count > 0 ? &trail.points[static_cast<size_t>((trail.first + trail.count - 1) % kCap)] : nullptr;
  Vec2 d = last ? at - last->p : Vec2{1, 1};
  if (d.x * d.x + d.y * d.y > 1e-4f) {
    if (trail.count == kCap) {
      trail.first = (trail.first + 1) % kCap;
      --trail.count;
    }
    trail.points[static_cast<size_t>((trail.first + trail.count) % kCap)] = {now_, at};
    ++trail.count;
  }
  return &trail;
}

// ------------------------------------------------------------------ drawing

Vec2 SceneRenderer::ToScreen(Vec2 w) const {
  return {static_cast<float>(width_) / 2 + (w.x - cameraPos_.x) * ppu_,
          static_cast<float>(height_) / 2 - (w.y - cameraPos_.y) * ppu_};
}

int SceneRenderer::OutputPixels(float logical) const {
  return std::max(1, static_cast<int>(std::lround(logical * outScale_)));
}

bool SceneRenderer::OnScreen(Vec2 c, Vec2 size) const {
  float r = 0.5f * std::max(std::fabs(size.x), std::fabs(size.y)) * 1.42f;
  return c.x + r >= 0 && c.x - r <= static_cast<float>(width_) && c.y + r >= 0 &&
         c.y - r <= static_cast<float>(height_);
}

bool SceneRenderer::ClipToView(SDL_FRect& rect, SDL_Rect& source, int textureW, int textureH) const {
  const float viewW = static_cast<float>(width_), viewH = static_cast<float>(height_);
  const float x0 = std::max(rect.x, 0.0f), y0 = std::max(rect.y, 0.0f);
  const float x1 = std::min(rect.x + rect.w, viewW), y1 = std::min(rect.y + rect.h, viewH);
  if (x1 <= x0 || y1 <= y0) return false;
  if (x0 == rect.x && y0 == rect.y && x1 == rect.x + rect.w && y1 == rect.y + rect.h) return true;
  if (textureW <= 0 || textureH <= 0 || rect.w <= 0 || rect.h <= 0) return true;
  // SDL's software renderer stretches a copy that leaves the target through a scratch surface as big as
  // the whole copy: a backdrop wider than the view cost more than the rest of the frame. Only the part in
  // view is copied, from whole texels of the source, so nothing shifts or stretches differently.
  const SDL_Rect whole = source.w > 0 ? source : SDL_Rect{0, 0, textureW, textureH};
  const float sx = static_cast<float>(whole.w) / rect.w, sy = static_cast<float>(whole.h) / rect.h;
  const int u0 = std::clamp(static_cast<int>(std::floor((x0 - rect.x) * sx)), 0, whole.w);
  const int u1 = std::clamp(static_cast<int>(std::ceil((x1 - rect.x) * sx)), 0, whole.w);
  const int v0 = std::clamp(static_cast<int>(std::floor((y0 - rect.y) * sy)), 0, whole.h);
  const int v1 = std::clamp(static_cast<int>(std::ceil((y1 - rect.y) * sy)), 0, whole.h);
  if (u1 <= u0 || v1 <= v0) return false;
  const SDL_FRect clipped{rect.x + static_cast<float>(u0) / sx, rect.y + static_cast<float>(v0) / sy,
                          static_cast<float>(u1 - u0) / sx, static_cast<float>(v1 - v0) / sy};
  source = {whole.x + u0, whole.y + v0, u1 - u0, v1 - v0};
  rect = clipped;
  return true;
}

void SceneRenderer::Quad(const Picture& pic, Vec2 c, Vec2 size, float rotation, bool flip, Color want) {
  if (!pic.texture || want.a <= 0) return;
  // Modulate by whatever the texture does not have drawn in already.
  Color m = pic.tintBaked ? Color{1, 1, 1, 1} : want;
  m.a = Clamp01(want.a / std::max(pic.alpha, 1e-3f));
  Uint8 r = Byte(m.r), g = Byte(m.g), b = Byte(m.b), a = Byte(m.a);
  auto copy = [&](Vec2 centre, Vec2 box, bool opaque) {
    Cmd cmd;
    cmd.texture = pic.texture;
    cmd.blend = opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    cmd.color = {r, g, b, a};
    cmd.rect = {centre.x - box.x / 2, centre.y - box.y / 2, box.x, box.y};
    if (ClipToView(cmd.rect, cmd.source, pic.width, pic.height)) frame_.cmds.push_back(cmd);
  };
  // Whole output pixels, so SDL copies rows as they are instead of stretching them.
  auto snap = [&](Vec2 centre, int w, int h) {
    float x = std::round(centre.x * outScale_ - static_cast<float>(w) / 2),
          y = std::round(centre.y * outScale_ - static_cast<float>(h) / 2);
    return Vec2{(x + static_cast<float>(w) / 2) / outScale_, (y + static_cast<float>(h) / 2) / outScale_};
  };
  auto whole = [&](int w, int h) {
    return Vec2{(static_cast<float>(w) + 0.01f) / outScale_, (static_cast<float>(h) + 0.01f) / outScale_};
  };
  // Pixel for pixel: the opaque middle as a plain copy, the four bands round it blended.
  auto exact = [&](bool opaque) {
    Vec2 at = snap(c, pic.width, pic.height);
    if (opaque || pic.coreW == 0 || a != 255 || (r & g & b) != 255) {
      copy(at, whole(pic.width, pic.height), opaque);
      return;
    }
    float left = at.x - static_cast<float>(pic.width) / 2 / outScale_,
          top = at.y - static_cast<float>(pic.height) / 2 / outScale_;
    auto part = [&](int x, int y, int w, int h, SDL_BlendMode blend) {
      if (w <= 0 || h <= 0) return;
      Cmd cmd;
      cmd.texture = pic.texture;
      cmd.blend = blend;
      cmd.source = {x, y, w, h};
      cmd.rect = {left + static_cast<float>(x) / outScale_, top + static_cast<float>(y) / outScale_,
                  (static_cast<float>(w) + 0.01f) / outScale_, (static_cast<float>(h) + 0.01f) / outScale_};
      frame_.cmds.push_back(cmd);
    };
    int x0 = pic.coreX, y0 = pic.coreY, x1 = pic.coreX + pic.coreW, y1 = pic.coreY + pic.coreH;
    part(x0, y0, pic.coreW, pic.coreH, SDL_BLENDMODE_NONE);
    part(0, 0, pic.width, y0, SDL_BLENDMODE_BLEND);
    part(0, y1, pic.width, pic.height - y1, SDL_BLENDMODE_BLEND);
    part(0, y0, x0, pic.coreH, SDL_BLENDMODE_BLEND);
    part(x1, y0, pic.width - x1, pic.coreH, SDL_BLENDMODE_BLEND);
  };
  if (pic.rotation != 0 || pic.flipped) {  // the turn is drawn in: copy its bounding box
    exact(false);
    return;
  }
  bool upright = std::fabs(std::remainder(rotation, 360.0f)) < 0.5f && !flip;
  if (upright) {
    if (pic.width == OutputPixels(size.x) && pic.height == OutputPixels(size.y)) {
      exact(pic.opaque);
    } else {
      copy(c, size, pic.opaque);
    }
    return;
  }
  // A passing turn: textured triangles. Screen y points down, so a counter-clockwise world turn is a
  // negative screen angle.
  SDL_Vertex v[4];
  const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (int i = 0; i < 4; ++i) {
    Vec2 k = Rotate({corners[i].x * size.x, corners[i].y * size.y}, -rotation);
    v[i].position = {c.x + k.x, c.y + k.y};
    v[i].color = {r, g, b, a};
    float u = corners[i].x + 0.5f;
    v[i].tex_coord = {flip ? 1 - u : u, corners[i].y + 0.5f};
  }
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  AddTriangles(pic.texture, v, 4, indices, 6);
}

void SceneRenderer::AddTriangles(SDL_Texture* texture, const SDL_Vertex* v, int nv, const int* idx, int ni) {
  if (nv <= 0 || ni <= 0) return;
  Cmd cmd;
  cmd.op = Cmd::Op::Triangles;
  cmd.texture = texture;
  cmd.firstVertex = static_cast<int>(frame_.vertices.size());
  cmd.vertexCount = nv;
  cmd.firstIndex = static_cast<int>(frame_.indices.size());
  cmd.indexCount = ni;
  frame_.vertices.insert(frame_.vertices.end(), v, v + nv);
  frame_.indices.insert(frame_.indices.end(), idx, idx + ni);
  frame_.cmds.push_back(cmd);
}

void SceneRenderer::DrawPicture(const Item& item) {
  Vec2 c = ToScreen(item.centre);
  Vec2 size{Pixels(std::fabs(item.size.x)), Pixels(std::fabs(item.size.y))};
  if (size.x < 0.5f || size.y < 0.5f || !OnScreen(c, size)) return;
  const SpriteRef* sprite = nullptr;
  if (auto* s = dynamic_cast<const Sprite*>(item.source))
    sprite = &s->sprite;
  else if (auto* img = dynamic_cast<const Image*>(item.source))
    sprite = &img->sprite;
  if (!sprite || !*sprite || (*sprite)->picture.empty()) {
    // A widget image without a picture is a plain box of its colour.
    Cmd cmd;
    cmd.op = Cmd::Op::Fill;
    cmd.blend = item.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    cmd.color = {Byte(item.color.r), Byte(item.color.g), Byte(item.color.b), Byte(item.color.a)};
    cmd.rect = {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
    frame_.cmds.push_back(cmd);
    return;
  }
  Picture pic = pictures_.Get((*sprite)->picture, OutputPixels(size.x), OutputPixels(size.y), item.color, item.rotation,
                              item.flip);
  Quad(pic, c, size, item.rotation, item.flip, item.color);
}


void SceneRenderer::DrawLabel(const Item& item) {
  const auto* text = static_cast<const Text*>(item.source);
  const float h = Pixels(std::fabs(item.size.y));
  if (h < 1) return;
  const float stretch = std::fabs(item.size.x / item.size.y);
  // The box the words must fit, scaled as their height is (a hop scales both); labels.cpp sets them in it.
  const float widest =
      text->maxWidth > 0 && text->fontSize > 0 ? Pixels(text->maxWidth * std::fabs(item.size.x) / text->fontSize) : 0;
  const Sdl::Pictures::DrawnLabel label =
      pictures_.LayOutLabel(WithoutMarkup(text->text), h, stretch, widest, text->maxLines, item.color, outScale_);
  const Vec2 centre = ToScreen(item.centre);
  const float turn = item.rotation * kPi / 180;
  const float middle = (static_cast<float>(label.lines.size()) - 1) / 2;
  for (size_t i = 0; i < label.lines.size(); ++i) {
    const Sdl::Pictures::DrawnLine& line = label.lines[i];
    if (!line.picture.texture || line.picture.height <= 0) continue;
    // The lines' boxes stack on the label's centre; what reaches past a box hangs over or under it.
    const float down = (static_cast<float>(i) - middle) * label.lineHeight + line.down;
    const Vec2 c{centre.x + down * std::sin(turn), centre.y + down * std::cos(turn)};
    if (!OnScreen(c, {line.width, line.height})) continue;
    Quad(line.picture, c, {line.width, line.height}, item.rotation, false, item.color);
  }
}

void SceneRenderer::DrawTrail(const Item& item) {
  const TrailRibbon* trail = item.trail;
  const auto* tr = static_cast<const Trail*>(item.source);
  if (!trail || trail->count < 2 || tr->time <= 0) return;
  constexpr int kCap = static_cast<int>(std::tuple_size_v<decltype(trail->points)>);
  float widthPx = Pixels(tr->width * std::max(std::fabs(item.xf.scale.x), std::fabs(item.xf.scale.y)));
  if (widthPx < 1) return;
  // Dots along the path, oldest first: thin and faint at the tail, full at the piece.
  int budget = 160;
  for (int i = 1; i < trail->count && budget > 0; ++i) {
    const TrailPoint& a = trail->points[static_cast<size_t>((trail->first + i - 1) % kCap)];
    const TrailPoint& b = trail->points[static_cast<size_t>((trail->first + i) % kCap)];
    Vec2 pa = ToScreen(a.p), pb = ToScreen(b.p);
    float len = std::hypot(pb.x - pa.x, pb.y - pa.y);
    float ageB = static_cast<float>((now_ - b.t) / tr->time);
    float spacing = std::max(1.5f, widthPx * 0.25f * (1 - ageB));
    int steps = std::clamp(static_cast<int>(len / spacing), 1, budget);
    budget -= steps;
    for (int s = 1; s <= steps; ++s) {
      float f = static_cast<float>(s) / static_cast<float>(steps);
      float age = Clamp01(
          static_cast<float>((now_ - Lerp(static_cast<float>(a.t), static_cast<float>(b.t), f)) / tr->time));
      float d = widthPx * (1 - age);
      if (d < 1) continue;
      Vec2 at{Lerp(pa.x, pb.x, f), Lerp(pa.y, pb.y, f)};
      Color c = item.color;
      c.a *= (1 - age) * 0.5f;  // dots overlap: each carries a part of the ribbon's colour
      int bucket = (OutputPixels(d) + 3) / 4 * 4;
      Quad(pictures_.Get(kDot, bucket, bucket, Color::White()), at, {d, d}, 0, false, c);
    }
  }
}

void SceneRenderer::DrawLine(const Item& item) {
  const auto* line = static_cast<const LineDrawing*>(item.source);
  const Xf& xf = item.xf;
  float widthPx = Pixels(line->width * std::max(std::fabs(xf.scale.x), std::fabs(xf.scale.y)));
  if (widthPx < 0.5f) return;
  auto world = [&](Vec3 p) { return xf.pos + Rotate({p.x * xf.scale.x, p.y * xf.scale.y}, xf.rot); };
  SDL_Color col{Byte(item.color.r), Byte(item.color.g), Byte(item.color.b), Byte(item.color.a)};
  flakes_.clear();
  flakeIndices_.clear();
  for (size_t i = 1; i < line->points.size(); ++i) {
    Vec2 a = ToScreen(world(line->points[i - 1])), b = ToScreen(world(line->points[i]));
    float len = std::hypot(b.x - a.x, b.y - a.y);
    if (len < 1e-3f) continue;
    Vec2 n{-(b.y - a.y) / len * widthPx / 2, (b.x - a.x) / len * widthPx / 2};
    int base = static_cast<int>(flakes_.size());
    for (Vec2 p : {a + n, b + n, b - n, a - n}) flakes_.push_back(SDL_Vertex{{p.x, p.y}, col, {0, 0}});
    for (int k : {0, 1, 2, 0, 2, 3}) flakeIndices_.push_back(base + k);
  }
  FlushFlakes();
  // Round joints and ends.
  int bucket = (OutputPixels(widthPx) + 3) / 4 * 4;
  Picture dot = pictures_.Get(kDot, bucket, bucket, Color::White());
  for (const Vec3& p : line->points) Quad(dot, ToScreen(world(p)), {widthPx, widthPx}, 0, false, item.color);
}

void SceneRenderer::Sprinkle(const std::string& picture, Vec2 world, float worldSize, float rotation, Color color) {
  float px = Pixels(worldSize);
  Vec2 c = ToScreen(world);
  if (px < 1 || color.a <= 0 || !OnScreen(c, {px, px})) return;
  int bucket = std::max(8, (OutputPixels(px) + 15) / 16 * 16);
  Quad(pictures_.Get(picture, bucket, bucket, {color.r, color.g, color.b, 1}), c, {px, px}, rotation, false, color);
}

void SceneRenderer::Flake(Vec2 world, Vec2 size, float rotation, Color color) {
  if (color.a <= 0) return;
  Vec2 c = ToScreen(world);
  Vec2 s{Pixels(size.x), Pixels(size.y)};
  if (!OnScreen(c, s)) return;
  SDL_Color col{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
  int base = static_cast<int>(flakes_.size());
  const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (Vec2 k : corners) {
    Vec2 p = Rotate({k.x * s.x, k.y * s.y}, -rotation);
    flakes_.push_back(SDL_Vertex{{c.x + p.x, c.y + p.y}, col, {0, 0}});
  }
  for (int k : {0, 1, 2, 0, 2, 3}) flakeIndices_.push_back(base + k);
}

void SceneRenderer::FlushFlakes() {
  AddTriangles(nullptr, flakes_.data(), static_cast<int>(flakes_.size()), flakeIndices_.data(),
               static_cast<int>(flakeIndices_.size()));
  flakes_.clear();
  flakeIndices_.clear();
}

void SceneRenderer::DrawParticles(const Item& item) {
  const auto* ps = static_cast<const ParticleEffect*>(item.source);
  float t = static_cast<float>(now_ - ps->startedAt());
  float duration = std::max(ps->duration, 0.01f);
  float p = Clamp01(t / duration);
  std::uint32_t seed = HashName(ps->owner().name);
  float scale = std::max(item.size.x, item.size.y);
  Vec2 o = item.centre;
  auto rnd = [&](int i, int k) { return Rand01(seed, i, k); };
  for (int i = 0; i < ps->count; ++i) {
    switch (ps->style) {
      case ParticleEffect::Style::Stars: {  // stars flying outward, spinning, fading
        float angle = 2 * kPi * (static_cast<float>(i) + 0.6f * rnd(i, 0)) / static_cast<float>(std::max(1, ps->count));
        float reach = (0.9f + 1.3f * rnd(i, 1)) * (1 - std::pow(1 - p, 3.0f)) * scale;
        Vec2 at = o + Vec2{std::cos(angle) * reach, std::sin(angle) * reach - 0.4f * p * p * scale};
        float size = (0.32f + 0.28f * rnd(i, 2)) * std::min(1.0f, p * 10) * (1 - 0.4f * p) * scale;
        Color c = item.color;
        c.a *= 1 - Smooth(0.55f, 1, p);
        Sprinkle(i % 3 == 2 ? kSparkles : kStar, at, size, (rnd(i, 3) - 0.5f) * 240 * p, c);
        break;
      }
      case ParticleEffect::Style::Splash: {  // droplets thrown up, falling back
        float vx = (rnd(i, 0) - 0.5f) * 4.5f, vy = 3.5f + 3 * rnd(i, 1), g = 15;
        Vec2 at = o + Vec2{vx * t, vy * t - g * t * t / 2} * scale;
        float heading = std::atan2(vy - g * t, vx) / kDegToRad;  // the tip trails the motion
        Color c = Times({0.55f, 0.8f, 1, 1}, item.color);
        c.a *= 1 - Smooth(0.6f, 1, p);
        Sprinkle(kDrop, at, (0.16f + 0.16f * rnd(i, 2)) * scale, heading + 90, c);
        break;
      }
      case ParticleEffect::Style::Confetti: {  // paper bits popping up, then fluttering down
        constexpr Color palette[] = {{1, 0.35f, 0.4f, 1}, {1, 0.8f, 0.2f, 1},  {0.3f, 0.8f, 0.45f, 1},
                                     {0.3f, 0.6f, 1, 1},  {0.8f, 0.45f, 1, 1}, {1, 0.55f, 0.2f, 1}};
        float burst = 1 - std::exp(-5 * t);
        float x = o.x + ((rnd(i, 0) - 0.5f) * (16 + 1.5f * burst) +
                         0.35f * std::sin(2 * kPi * (0.4f + 0.5f * rnd(i, 4)) * t + 6.28f * rnd(i, 5))) *
                            scale;
        float y =
            o.y + (0.5f + 3 * rnd(i, 1) + 2.2f * burst * (0.5f + rnd(i, 2)) - (1.1f + 1.3f * rnd(i, 3)) * t) * scale;
        float flutter = 0.2f + 0.8f * std::fabs(std::cos(2 * kPi * (0.7f + rnd(i, 4)) * t));
        Color c = Times(palette[i % 6], item.color);
        c.a *= 1 - Smooth(0.8f, 1, p);
        Flake({x, y}, Vec2{0.16f * flutter, 0.26f} * scale, 360 * rnd(i, 5) + (rnd(i, 2) - 0.5f) * 720 * t, c);
        break;
      }
      case ParticleEffect::Style::Sparkle: {  // twinkles popping in and out around the spot
        float angle = 2 * kPi * rnd(i, 0), dist = (0.2f + rnd(i, 1)) * scale;
        float local = std::fmod(p * 2 + rnd(i, 2), 1.0f);
        float size = 0.45f * std::sin(kPi * local) * (1 - 0.3f * p) * scale;
        Color c = item.color;
        c.a *= 1 - Smooth(0.7f, 1, p);
        Sprinkle(kSparkles, o + Vec2{std::cos(angle) * dist, std::sin(angle) * dist}, size, 0, c);
        break;
      }
      case ParticleEffect::Style::Smoke: {  // soft puffs rising, growing, thinning
        float delay = 0.4f * rnd(i, 0);
        float lp = Clamp01((p - delay) / (1 - delay));
        if (lp <= 0) break;
        Vec2 at = o + Vec2{(rnd(i, 1) - 0.5f) * 0.8f + 0.2f * std::sin(6 * lp + 6.28f * rnd(i, 2)), 1.4f * lp} * scale;
        Color c = Times({0.85f, 0.85f, 0.9f, 0.5f}, item.color);
        c.a *= 1 - lp;
        Sprinkle(kDot, at, (0.3f + 0.6f * lp) * (0.7f + 0.6f * rnd(i, 3)) * scale, 0, c);
        break;
      }
    }
  }
  FlushFlakes();
}

// ------------------------------------------------------------------ screenshots

bool SceneRenderer::SavePng(const std::string& path) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
    Log::Error(std::string("SavePng: no output size: ") + SDL_GetError());
    return false;
  }
  // Read the whole output, letterbox bars included: drop the logical size for the read.
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
  if (lw > 0) SDL_RenderSetLogicalSize(renderer_, 0, 0);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  bool ok = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (lw > 0) SDL_RenderSetLogicalSize(renderer_, lw, lh);
  if (ok) {
    // The frame is opaque; what the read leaves in the alpha byte varies by renderer.
    auto* px = static_cast<Uint32*>(shot->pixels);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[static_cast<size_t>(y) * static_cast<size_t>(shot->pitch / 4) + static_cast<size_t>(x)] |= 0xFF000000u;
    ok = IMG_SavePNG(shot, path.c_str()) == 0;
  }
  if (!ok) Log::Error("SavePng: cannot write " + path + ": " + SDL_GetError());
  if (shot) SDL_FreeSurface(shot);
  return ok;
}

}  // namespace Kinnoli::Sdl
