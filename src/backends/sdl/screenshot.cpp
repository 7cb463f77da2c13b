// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots: what the scene renderer's target holds, written as a PNG file.
#include <SDL.h>
#include <SDL_image.h>

#include "backends/sdl/renderer.h"
#include "platform/core/log.h"

namespace Kinnoli::Sdl {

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
