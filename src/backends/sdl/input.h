// SPDX-License-Identifier: GPL-3.0-or-later
// SDL mouse, touch and key events turned into the engine's one pointer path (the one scripts use too).
#pragma once
#include <SDL.h>

#include <optional>

#include "platform/core/math.h"

namespace Kinnoli {
class Engine;
}

namespace Kinnoli::Sdl {

class InputMapper {
 public:
  /// For a renderer with a logical size of `width` x `height` (SDL_RenderSetLogicalSize): pointer positions
  /// come out in those pixels, origin bottom-left, as Engine::QueuePointer takes them.
  InputMapper(int width, int height) : width_(width), height_(height) {}

  /// Queues what `event` means on `engine`: left mouse button and the first finger press, move and release;
  /// Escape and the Android back key as Key::Back. Returns false for events that are not input.
  /// Mouse events SDL made up from touches are dropped (the finger already counted). Moves are held back and
  /// merged until Flush or the next press or release, so a frame gets at most one move between them.
  bool Handle(const SDL_Event& event, Engine& engine);
  /// Queues the held-back move, if any. Call after the frame's events.
  void Flush(Engine& engine);

  /// A point in logical pixels, SDL's top-left origin, to the engine's bottom-left one.
  Vec2 FromLogical(float x, float y) const;
  /// A touch position as SDL delivers it under a logical size (0..1 across the drawn area, letterbox bars
  /// already taken out by SDL's renderer) to logical pixels, origin bottom-left.
  Vec2 FromTouch(float nx, float ny) const;
  /// True when the point (bottom-left origin) lies on the drawn area rather than a letterbox bar.
  bool Inside(Vec2 p) const;

 private:
  void Press(Vec2 p, Engine& engine);
  void Move(Vec2 p);
  void Release(Vec2 p, Engine& engine);
  Vec2 Clamp(Vec2 p) const;

  int width_, height_;
  bool held_ = false;  // a press went out and its release has not
  std::optional<SDL_FingerID> finger_;  // the finger driving the pointer
  std::optional<Vec2> pendingMove_;
};

}  // namespace Kinnoli::Sdl
