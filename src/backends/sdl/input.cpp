// SPDX-License-Identifier: GPL-3.0-or-later
#include "backends/sdl/input.h"

#include <algorithm>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/input.h"

namespace Kinnoli::Sdl {

namespace {
// SDL_TOUCH_MOUSEID, the mouse events SDL makes from touches (the touches come as finger events too);
// spelled out because the macro's cast trips the compiler's old-style-cast warning in our code.
constexpr Uint32 kTouchMouse = std::numeric_limits<Uint32>::max();
}  // namespace

// With a height of 720, y = 100 from the top becomes 620 from the bottom.
Vec2 InputMapper::FromLogical(float x, float y) const { return {x, static_cast<float>(height_) - y}; }

// On a 1280 by 720 area, (0.5, 0.25) is (640, 180) from the top left and comes out as (640, 540).
Vec2 InputMapper::FromTouch(float nx, float ny) const {
  // SDL's renderer rescales finger positions to the drawn area itself; doing it again would shift them.
  return FromLogical(nx * static_cast<float>(width_), ny * static_cast<float>(height_));
}

bool InputMapper::Inside(Vec2 p) const {
  // The far edges count as inside: SDL's top row, y = 0, becomes exactly `height_` after the flip.
  return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(width_) && p.y <= static_cast<float>(height_);
}

Vec2 InputMapper::Clamp(Vec2 p) const {
  return {std::clamp(p.x, 0.0f, static_cast<float>(width_)), std::clamp(p.y, 0.0f, static_cast<float>(height_))};
}

void InputMapper::Press(Vec2 p, Engine& engine) {
  if (held_ || !Inside(p)) return;  // a press on a letterbox bar is not on the game
  // Sends the earlier move first, so the engine sees events in the order they happened.
  Flush(engine);
  held_ = true;
  engine.QueuePointer({PointerEvent::Phase::Press, p});
}

// Overwrites any waiting move, so only the latest position is sent. A drag beyond the area stays
// at its edge.
void InputMapper::Move(Vec2 p) { pendingMove_ = Clamp(p); }

void InputMapper::Release(Vec2 p, Engine& engine) {
  // Without a press that was sent there is nothing to release, as when the button went down on a
  // letterbox bar.
  if (!held_) return;
  Flush(engine);
  held_ = false;
  // Clamped rather than refused, so a press that was sent still gets its release when the pointer
  // ends outside.
  engine.QueuePointer({PointerEvent::Phase::Release, Clamp(p)});
}

void InputMapper::Flush(Engine& engine) {
  if (!pendingMove_) return;
  engine.QueuePointer({PointerEvent::Phase::Move, *pendingMove_});
  pendingMove_.reset();
}

bool InputMapper::Handle(const SDL_Event& event, Engine& engine) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == kTouchMouse || event.button.button != SDL_BUTTON_LEFT) return true;
      if (finger_) return true;  // a finger has the pointer
      const Vec2 p = FromLogical(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      if (event.type == SDL_MOUSEBUTTONDOWN)
        Press(p, engine);
      else
        Release(p, engine);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == kTouchMouse || finger_) return true;
      Move(FromLogical(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      return true;
    case SDL_FINGERDOWN:
      if (finger_ || held_) return true;  // only the first finger drives the pointer
      finger_ = event.tfinger.fingerId;
      Press(FromTouch(event.tfinger.x, event.tfinger.y), engine);
      if (!held_) finger_.reset();
      return true;
    case SDL_FINGERMOTION:
      if (finger_ && *finger_ == event.tfinger.fingerId) Move(FromTouch(event.tfinger.x, event.tfinger.y));
      return true;
    case SDL_FINGERUP:
      if (!finger_ || *finger_ != event.tfinger.fingerId) return true;
      finger_.reset();
      Release(FromTouch(event.tfinger.x, event.tfinger.y), engine);
      return true;
    case SDL_KEYDOWN:
      if (event.key.repeat == 0 &&
          (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
        engine.QueueKey(Key::Back);
      if (event.key.keysym.sym == SDLK_BACKSPACE) engine.QueueText("\b");
      return true;
    case SDL_TEXTINPUT:
      engine.QueueText(event.text.text);
      return true;
    default:
      return false;
  }
}

}  // namespace Kinnoli::Sdl
