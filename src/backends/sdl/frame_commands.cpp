// SPDX-License-Identifier: GPL-3.0-or-later
// The scene renderer's recorded frame: running its commands, comparing it with the frame before, and the
// kept layer of commands that stood still.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "backends/sdl/renderer.h"

namespace Kinnoli::Sdl {

void SceneRenderer::Frame::Clear() {
  cmds.clear();
  vertices.clear();
  indices.clear();
}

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

void SceneRenderer::PrepareNewScene(Engine& engine) {
  pictures_.StartScene();
  Prepare(engine);
  // The still layer is the last scene's: it goes now (3.7 MB at 1280×720) and is made again from the new one.
  layer_.Clear();
  layerValid_ = false;
  if (layerTexture_) SDL_DestroyTexture(layerTexture_);
  layerTexture_ = nullptr;
  // Where the last scene's own pictures weigh less than the frame kept in their place (the start-up
  // screen's few), they stay for the wait and go once the new scene's are made.
  const size_t frameBytes = static_cast<size_t>(std::lround(static_cast<float>(width_) * outScale_)) *
                            static_cast<size_t>(std::lround(static_cast<float>(height_) * outScale_)) * 4;
  if (pictures_.OtherScenesBytes() <= frameBytes) return;
  HoldLastFrame();
  if (!heldFrame_) return;
  pictures_.ForgetOtherScenes();
  // The last frame's list names released textures (a new one may come at the same address): Repeat
  // shows the held frame.
  previous_.cmds.clear();
  shown_ = false;
}

void SceneRenderer::ForgetOtherScenes() {
  pictures_.ForgetOtherScenes();
  if (heldFrame_) SDL_DestroyTexture(heldFrame_);
  heldFrame_ = nullptr;
  shown_ = false;  // the last frame's draw list may name released textures
}

void SceneRenderer::HoldLastFrame() {
  if (heldFrame_) SDL_DestroyTexture(heldFrame_);
  heldFrame_ = nullptr;
  if (previous_.cmds.empty() && previous_.width == 0) return;  // nothing drawn yet
  // What the view shows in output pixels (the letterbox bars are not part of it).
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * outScale_)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * outScale_)));
  // Read straight into the texture's own pixels where it lends them (drawing in software it does): a
  // buffer of the frame and a copy of it cost as much as the read, in the frame that loads the scene.
  heldFrame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!heldFrame_) return;
  void* pixels = nullptr;
  int pitch = 0;
  bool read = false;
  if (SDL_LockTexture(heldFrame_, nullptr, &pixels, &pitch) == 0) {
    read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
    SDL_UnlockTexture(heldFrame_);
  }
  if (!read) {
    SDL_DestroyTexture(heldFrame_);
    heldFrame_ = nullptr;
    return;
  }
  SDL_SetTextureBlendMode(heldFrame_, SDL_BLENDMODE_NONE);
  heldW_ = w, heldH_ = h;
}

void SceneRenderer::Repeat() {
  if (heldFrame_) {
    shown_ = true;
    SDL_FRect all{0.01f / outScale_, 0.01f / outScale_, (static_cast<float>(heldW_) + 0.01f) / outScale_,
                  (static_cast<float>(heldH_) + 0.01f) / outScale_};
    SDL_RenderCopyF(renderer_, heldFrame_, nullptr, &all);
    return;
  }
  if (previous_.cmds.empty() && previous_.width == 0) return;
  shown_ = true;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, previous_.background.r, previous_.background.g, previous_.background.b, 255);
  SDL_RenderClear(renderer_);
  Run(previous_, 0, previous_.cmds.size());
}

}  // namespace Kinnoli::Sdl
