// SPDX-License-Identifier: GPL-3.0-or-later
// The scene renderer: walking the tree into a sorted list of what to draw, asking ahead for pictures, and
// turning pictures, labels and lines into the frame's commands. The frame's commands and kept layer are
// in frame_commands.cpp, particle bursts and trails in particles_trails.cpp, screenshots in screenshot.cpp.
#include "backends/sdl/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "backends/sdl/label_markup.h"
#include "backends/sdl/render_math.h"
#include "platform/core/animation.h"
#include "platform/core/engine.h"
#include "platform/core/physics.h"
#include "platform/core/ui.h"

namespace Kinnoli::Sdl {
using namespace Drawing;

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, PictureFonts fonts)
    : renderer_(renderer), pictures_(renderer, std::move(fonts)) {
  items_.reserve(512);
  effects_.reserve(16);
  // A flake is a quad of four vertices and six indices, so this is room for 128 of them before the
  // buffers have to grow.
  flakes_.reserve(4 * 128);
  flakeIndices_.reserve(6 * 128);
}

SceneRenderer::~SceneRenderer() {
  if (layerTexture_) SDL_DestroyTexture(layerTexture_);
  if (heldFrame_) SDL_DestroyTexture(heldFrame_);
}
// ------------------------------------------------------------------ collecting

void SceneRenderer::SetView(Engine& engine) {
  now_ = engine.time();
  stepBlend_ = engine.stepBlend();
  width_ = engine.screenWidth();
  height_ = engine.screenHeight();
  float ortho = 5;
  Color background{0.5f, 0.8f, 1, 1};
  cameraPos_ = {};
  if (Camera* cam = MainCamera()) {
    // A size of zero or less falls back to 5, which also keeps the division for ppu_ below finite.
    ortho = cam->orthographicSize > 0 ? cam->orthographicSize : 5;
    background = cam->backgroundColor;
    cameraPos_ = cam->transform().position().xy();
  }
  // The orthographic size is half the view's height in world units: 720 pixels at size 5 make 72
  // pixels per unit.
  ppu_ = static_cast<float>(height_) / (2 * ortho);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  outScale_ = sx > 0 ? sx : 1;
  // Opaque whatever the camera's colour says: the background is what everything else is blended
  // onto, and the layer copy relies on having no see-through pixels.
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
    if (root->active()) Visit(*root, Xf{}, 1);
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

// A child's offset is scaled by the parent, then turned, then added. With the parent at (1, 0),
// scale 2 and turned 90, a child at (1, 0) goes to (2, 0), then (0, 2), and ends at (1, 2). Scale
// and rotation are kept apart, so uneven scales do not shear what hangs below.
SceneRenderer::Xf SceneRenderer::Child(const Xf& parent, const Transform& t) {
  Xf xf;
  Vec2 local{t.localPosition.x * parent.scale.x, t.localPosition.y * parent.scale.y};
  xf.pos = parent.pos + Rotate(local, parent.rot);
  xf.scale = {parent.scale.x * t.localScale.x, parent.scale.y * t.localScale.y};
  xf.rot = parent.rot + t.localRotation;
  return xf;
}

void SceneRenderer::Visit(SceneObject& o, const Xf& parent, float groupAlpha) {
  Xf xf = Child(parent, o.transform);
  // Bodies are shown between their last two physics steps, so motion is smooth at any frame rate.
  if (auto* body = o.Get<RigidBody>(); body && body->enabled) {
    Vec2 offset;
    float turn = 0;
    body->DrawOffset(stepBlend_, offset, turn);
    xf.pos = xf.pos + offset;
    xf.rot += turn;
  }
  // A group's opacity multiplies everything drawn under it, groups above it included.
  if (auto* group = o.Get<GroupAlpha>(); group && group->enabled) groupAlpha *= group->alpha;

  // A running trigger motion moves this object and everything under it, about its own position.
  size_t effectsBefore = effects_.size();
  if (auto* anim = o.Get<AnimationController>(); anim && anim->enabled) {
    MotionPose pose = PoseOf(*anim, now_);
    if (!pose.identity()) effects_.push_back({pose, xf.pos});
  }
  Collect(o, xf, groupAlpha);
  for (const auto& child : o.children())
    if (child->active()) Visit(*child, xf, groupAlpha);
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

void SceneRenderer::Collect(SceneObject& o, const Xf& xf, float groupAlpha) {
  for (const auto& c : o.components()) {
    if (!c->enabled) continue;
    auto* drawn = dynamic_cast<DrawnComponent*>(c.get());
    if (!drawn) continue;
    Item item;
    item.seq = seq_++;
    item.source = drawn;
    item.centre = xf.pos;
    item.rotation = xf.rot;
    item.xf = xf;
    if (drawn->drawKind() == DrawKind::Particles) {
      const auto& ps = static_cast<const ParticleEffect&>(*drawn);
      if (!ps.isPlaying()) continue;
      item.kind = Kind::Particles;
      item.order = ps.sortingOrder;
      item.color = ps.color;
      item.size = {std::fabs(xf.scale.x), std::fabs(xf.scale.y)};
      Place(item);
      items_.push_back(item);
      continue;
    }
    const auto& r = static_cast<const Drawable&>(*drawn);
    item.order = r.sortingOrder;
    item.size = {r.size.x * std::fabs(xf.scale.x), r.size.y * std::fabs(xf.scale.y)};
    item.flip = xf.scale.x < 0;
    switch (r.drawKind()) {
      case DrawKind::Sprite: {
        const auto& s = static_cast<const Sprite&>(r);
        if (!s.sprite || s.sprite->picture.empty()) continue;
        item.sprite = &s.sprite;
        item.color = s.color;
        item.flip = item.flip != s.flipX;
        break;
      }
      case DrawKind::Image: {
        const auto& img = static_cast<const Image&>(r);
        item.sprite = &img.sprite;
        item.color = img.color;
        break;
      }
      case DrawKind::Label: {
        const auto& text = static_cast<const Text&>(r);
        if (text.text.empty()) continue;
        item.kind = Kind::Label;
        item.color = text.color;
        item.size = {text.fontSize * std::fabs(xf.scale.x), text.fontSize * std::fabs(xf.scale.y)};
        break;
      }
      case DrawKind::Trail: {
        const auto& trail = static_cast<const Trail&>(r);
        item.kind = Kind::TrailRibbon;
        item.color = trail.color;
        Place(item);
        item.trail = TrackTrail(trail, item.centre);
        items_.push_back(item);
        continue;
      }
      case DrawKind::Line: {
        const auto& line = static_cast<const LineDrawing&>(r);
        if (line.points.size() < 2) continue;
        item.kind = Kind::Line;
        item.color = line.color;
        break;
      }
      case DrawKind::Particles: continue;  // handled above
    }
    if (float th = Clamp01(r.material.threshold()); th > 0) {
      item.color.a *= 1 - th;
      item.size = item.size * (1 - 0.5f * th);
    }
    item.color.a *= groupAlpha;
    if (item.color.a <= 0) continue;
    Place(item);
    items_.push_back(item);
  }
}

// ------------------------------------------------------------------ asking ahead

void SceneRenderer::Prepare(Engine& engine) {
  // Needed first: the sizes asked for below must come out in the same output pixels as when the
  // scene is drawn, or the prepared textures would not be the ones wanted.
  SetView(engine);
  for (const auto& root : engine.roots()) PrepareTree(*root, Xf{});
}

void SceneRenderer::PrepareTree(SceneObject& o, const Xf& parent) {
  if (!o.active() && !o.drawnAhead && !(o.drawnAheadWhile && o.drawnAheadWhile->activeInTree())) return;
  // An object shrunk to nothing is one that grows in later (a piece, a basket): ready it at its grown
  // size, or it would first be drawn tiny and stretched up while it grows.
  Transform grown = o.transform;
  for (float* s : {&grown.localScale.x, &grown.localScale.y})
    if (std::fabs(*s) < 0.05f) *s = 1;
  const Xf xf = Child(parent, grown);
  // Disabled or hidden ones too: they are shown later (panels, the egg, the next pieces).
  for (const auto& c : o.components()) {
    const auto* drawn = dynamic_cast<const DrawnComponent*>(c.get());
    if (!drawn) continue;
    const SpriteRef* sprite = nullptr;
    Color color;
    bool flip = xf.scale.x < 0;
    switch (drawn->drawKind()) {
      case DrawKind::Sprite: {
        const auto& s = static_cast<const Sprite&>(*drawn);
        sprite = &s.sprite, color = s.color, flip = flip != s.flipX;
        break;
      }
      case DrawKind::Image: {
        const auto& img = static_cast<const Image&>(*drawn);
        sprite = &img.sprite, color = img.color;
        break;
      }
      case DrawKind::Label: {
        const auto& text = static_cast<const Text&>(*drawn);
        const float h = Pixels(text.fontSize * std::fabs(xf.scale.y));
        Color ink = text.color;
        if (ink.a <= 0) ink.a = 1;
        const float stretch = std::fabs(xf.scale.y) > 0 ? std::fabs(xf.scale.x / xf.scale.y) : 1;
        const float widest = Pixels(text.maxWidth * std::fabs(xf.scale.x));
        if (!text.text.empty() && h >= 1)
          pictures_.PrepareLabel(WithoutMarkup(text.text), OutputPixels(h), ink,
                                 text.maxWidth > 0 && stretch > 0 ? widest / (h * stretch) : 0, text.maxLines);
        continue;
      }
      case DrawKind::Trail:
      case DrawKind::Line:
      case DrawKind::Particles: continue;
    }
    if (!*sprite || (*sprite)->picture.empty()) continue;
    const auto& r = static_cast<const Drawable&>(*drawn);
    const Vec2 size{Pixels(r.size.x * std::fabs(xf.scale.x)), Pixels(r.size.y * std::fabs(xf.scale.y))};
    if (size.x < 0.5f || size.y < 0.5f) continue;
    if (color.a <= 0) color.a = 1;
    if (std::fabs(std::remainder(xf.rot, 360.0f)) < 0.5f && Pictures::FlatBox((*sprite)->picture)) continue;
    pictures_.Prepare((*sprite)->picture, OutputPixels(size.x), OutputPixels(size.y), color, xf.rot, flip);
  }
  for (const auto& child : o.children()) PrepareTree(*child, xf);
}

// ------------------------------------------------------------------ drawing

Vec2 SceneRenderer::ToScreen(Vec2 w) const {
  // The camera's position falls on the middle of the view, and y is turned over as screen rows
  // count downwards. In a 1280 by 720 view at 72 pixels per unit, with the camera at the origin,
  // (1, 1) lands on (712, 288).
  return {static_cast<float>(width_) / 2 + (w.x - cameraPos_.x) * ppu_,
          static_cast<float>(height_) / 2 - (w.y - cameraPos_.y) * ppu_};
}

int SceneRenderer::OutputPixels(float logical) const {
  // At least 1, so that no texture of size zero is asked for. A length of 10.4 at scale 1.5 is
  // 15.6 and becomes 16.
  return std::max(1, static_cast<int>(std::lround(logical * outScale_)));
}

bool SceneRenderer::OnScreen(Vec2 c, Vec2 size) const {
  // Radius of a circle round a square on the longer side; 1.42 is just over the square root of 2.
  // It holds at any rotation, so callers need not pass one. It may keep something slightly outside
  // the view, but does not drop anything visible: 100 by 20 gives a radius of 71.
  float r = 0.5f * std::max(std::fabs(size.x), std::fabs(size.y)) * 1.42f;
  return c.x + r >= 0 && c.x - r <= static_cast<float>(width_) && c.y + r >= 0 &&
         c.y - r <= static_cast<float>(height_);
}

// Cuts a copy down to the part in view, changing both rectangles together. False means nothing is
// left to draw. A copy wholly inside is left as it came, with an empty source still meaning the
// whole texture.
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
  // The edges are widened to whole texels, so the copy may reach a little past the view. A texture
  // 200 wide drawn 100 wide at x = -10.25 has 2 texels per pixel: 20.5 is cut to 20, and the copy
  // starts at -10.25 + 10 = -0.25.
  const int u0 = std::clamp(static_cast<int>(std::floor((x0 - rect.x) * sx)), 0, whole.w);
  const int u1 = std::clamp(static_cast<int>(std::ceil((x1 - rect.x) * sx)), 0, whole.w);
  const int v0 = std::clamp(static_cast<int>(std::floor((y0 - rect.y) * sy)), 0, whole.h);
  const int v1 = std::clamp(static_cast<int>(std::ceil((y1 - rect.y) * sy)), 0, whole.h);
  if (u1 <= u0 || v1 <= v0) return false;
  const SDL_FRect clipped{rect.x + static_cast<float>(u0) / sx, rect.y + static_cast<float>(v0) / sy,
                          static_cast<float>(u1 - u0) / sx, static_cast<float>(v1 - v0) / sy};
  // Counted from the source passed in, which may itself be part of the texture.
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
  // Pixel for pixel, in whole output pixels, so SDL copies rows as they are instead of stretching them.
  // Every edge is worked out in output pixels and handed over a hundredth of a pixel past it: SDL turns
  // each rectangle's place and size into whole pixels on its own (truncating), and an edge that came back
  // a hair short of its pixel (0.625 and 1.5625 do not divide evenly) fell a whole pixel short, leaving a
  // hairline between the opaque middle and the bands round it.
  auto exact = [&](bool opaque) {
    const int left = static_cast<int>(std::lround(c.x * outScale_ - static_cast<float>(pic.width) / 2));
    const int top = static_cast<int>(std::lround(c.y * outScale_ - static_cast<float>(pic.height) / 2));
    auto part = [&](int x, int y, int w, int h, SDL_BlendMode blend, bool whole) {
      if (w <= 0 || h <= 0) return;
      constexpr float kPast = 0.01f;
      Cmd cmd;
      cmd.texture = pic.texture;
      cmd.blend = blend;
      cmd.color = {r, g, b, a};
      if (!whole) cmd.source = {x, y, w, h};
      cmd.rect = {(static_cast<float>(left + x) + kPast) / outScale_, (static_cast<float>(top + y) + kPast) / outScale_,
                  (static_cast<float>(w) + kPast) / outScale_, (static_cast<float>(h) + kPast) / outScale_};
      if (!whole || ClipToView(cmd.rect, cmd.source, pic.width, pic.height)) frame_.cmds.push_back(cmd);
    };
    if (opaque || pic.coreW == 0 || a != 255 || (r & g & b) != 255) {
      part(0, 0, pic.width, pic.height, opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, true);
      return;
    }
    // The opaque middle as a plain copy, the four bands round it blended.
    const int x0 = pic.coreX, y0 = pic.coreY, x1 = pic.coreX + pic.coreW, y1 = pic.coreY + pic.coreH;
    part(x0, y0, pic.coreW, pic.coreH, SDL_BLENDMODE_NONE, false);
    part(0, 0, pic.width, y0, SDL_BLENDMODE_BLEND, false);
    part(0, y1, pic.width, pic.height - y1, SDL_BLENDMODE_BLEND, false);
    part(0, y0, x0, pic.coreH, SDL_BLENDMODE_BLEND, false);
    part(x1, y0, pic.width - x1, pic.coreH, SDL_BLENDMODE_BLEND, false);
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

// Copies the triangles into the frame, so callers may reuse their arrays straight away. Indices
// are relative to this batch's first vertex. The offsets have to be read before the arrays are
// appended to.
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
  const SpriteRef* sprite = item.sprite;
  const bool upright = std::fabs(std::remainder(item.rotation, 360.0f)) < 0.5f;
  if (!sprite || !*sprite || (*sprite)->picture.empty() || (upright && Pictures::FlatBox((*sprite)->picture))) {
    // A widget image without a picture, or a flat one, is a plain box of its colour.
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

void SceneRenderer::DrawLine(const Item& item) {
  const auto* line = static_cast<const LineDrawing*>(item.source);
  const Xf& xf = item.xf;
  float widthPx = Pixels(line->width * std::max(std::fabs(xf.scale.x), std::fabs(xf.scale.y)));
  if (widthPx < 0.5f) return;
  auto world = [&](Vec3 p) { return xf.pos + Rotate({p.x * xf.scale.x, p.y * xf.scale.y}, xf.rot); };
  SDL_Color col{Byte(item.color.r), Byte(item.color.g), Byte(item.color.b), Byte(item.color.a)};
  // The flake buffers serve as scratch space here; FlushFlakes leaves them empty again for the
  // particles.
  flakes_.clear();
  flakeIndices_.clear();
  for (size_t i = 1; i < line->points.size(); ++i) {
    Vec2 a = ToScreen(world(line->points[i - 1])), b = ToScreen(world(line->points[i]));
    float len = std::hypot(b.x - a.x, b.y - a.y);
    // A stretch without length has no direction and would divide by zero. Its points still get
    // their round dots below.
    if (len < 1e-3f) continue;
    // Half the width at right angles to the stretch: from (0, 0) to (10, 0) at width 4 this is (0,
    // 2), and the quad's corners lie at both ends plus and minus it.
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

void SceneRenderer::FlushFlakes() {
  // AddTriangles copies the arrays, so they can be emptied right after. With nothing waiting it
  // records no command.
  AddTriangles(nullptr, flakes_.data(), static_cast<int>(flakes_.size()), flakeIndices_.data(),
               static_cast<int>(flakeIndices_.size()));
  flakes_.clear();
  flakeIndices_.clear();
}

}  // namespace Kinnoli::Sdl
