// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/input.h"

#include "platform/core/context.h"
#include "platform/core/engine.h"

namespace Kinnoli {

bool BoxCollider::OverlapPoint(Vec2 w) const {
  Vec3 s = transform().worldScale();
  Vec3 c = transform().LocalToWorld({offset.x, offset.y, 0});
  float hx = size.x * std::fabs(s.x) / 2, hy = size.y * std::fabs(s.y) / 2;
  return w.x >= c.x - hx && w.x <= c.x + hx && w.y >= c.y - hy && w.y <= c.y + hy;
}

Bounds BoxCollider::bounds() const {
  Vec3 s = transform().worldScale();
  return {transform().LocalToWorld({offset.x, offset.y, 0}), {size.x * std::fabs(s.x), size.y * std::fabs(s.y), 0}};
}

bool Input::PointerPressed(int button) { return button == 0 && RunContext::Current().RunningEngine().mouseDown; }
bool Input::PointerHeld(int button) { return button == 0 && RunContext::Current().RunningEngine().mouseHeld; }
bool Input::PointerReleased(int button) { return button == 0 && RunContext::Current().RunningEngine().mouseUp; }
Vec3 Input::pointerPosition() { return RunContext::Current().RunningEngine().mousePos; }
int Input::fingerCount() { return RunContext::Current().RunningEngine().finger.phase == Finger::Phase::None ? 0 : 1; }
Finger Input::GetFinger(int index) { return index == 0 ? RunContext::Current().RunningEngine().finger : Finger{}; }
bool Input::FingerOnWidget(int id) {
  const Finger& t = RunContext::Current().RunningEngine().finger;
  return id == t.id && t.phase != Finger::Phase::None && t.onWidget;
}
namespace {
// Whether this run plays by tapping.
struct TapMode {
  bool tapMode = false;
};
TapMode& Taps() { return RunContext::Current().Get<TapMode>(); }
}  // namespace
void Input::SetTapMode(bool on) { Taps().tapMode = on; }
bool Input::tapMode() { return Taps().tapMode; }

bool Input::KeyPressed(Key key) { return key == Key::Back && RunContext::Current().RunningEngine().backDown; }

int Screen::width() { return RunContext::Current().RunningEngine().screenWidth(); }
int Screen::height() { return RunContext::Current().RunningEngine().screenHeight(); }
Screen::Orientation Screen::orientation() { return static_cast<Orientation>(RunContext::Current().RunningEngine().orientation); }
void Screen::SetOrientation(Orientation o) { RunContext::Current().RunningEngine().orientation = static_cast<int>(o); }

}  // namespace Kinnoli
