// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer and key input: one pointer path for mouse, touch and scripted input, plus box colliders.
#pragma once
#include <string>

#include "platform/core/collider.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace Kinnoli {

/// Box collider in the object's local space; pointer presses reach the object's components through it.
/// It also takes part in physics when it is a trigger area or when it or an ancestor carries a RigidBody
/// (a plain hit area for presses stays out of the physics world).
class BoxCollider : public Collider {
 public:
  Vec2 size{1, 1};
  /// World-space hit test (scale and position; rotation ignored).
  bool OverlapPoint(Vec2 world) const;
  Bounds bounds() const override;
};

enum class Key { Back };

/// The finger on the screen this frame (the mouse counts as finger 0 while its button is down).
struct Finger {
  /// Down: put down this frame; Moving / Holding: on the screen, moved this frame or not; Up: lifted this
  /// frame (also when it went down in the same frame); Lost: taken away by the system; None: no finger.
  enum class Phase { None, Down, Moving, Holding, Up, Lost };
  Phase phase = Phase::None;
  int id = 0;
  Vec2 position;           ///< screen pixels, origin bottom-left
  bool onWidget = false;  ///< the finger went down on a user-interface button
};

/// Polled input state of the current frame.
class Input {
 public:
  static bool PointerPressed(int button);
  static bool PointerHeld(int button);
  static bool PointerReleased(int button);
  static Vec3 pointerPosition();  ///< screen pixels, origin bottom-left
  static bool KeyPressed(Key key);
  /// What was typed on a keyboard this frame (UTF-8 letters; "\b" for each erase); empty without one.
  static std::string TypedText();
  /// Fingers on the screen this frame: 0 or 1 (one pointer path).
  static int fingerCount();
  static Finger GetFinger(int index);
  /// Whether the finger `id` went down on a user-interface button (such a touch is the widget's).
  static bool FingerOnWidget(int id);
  /// Play by tapping, for children who cannot drag yet: a tap picks a piece up and the next tap puts it
  /// down where it lands. Off by default; it lasts for the run (what is stored is the app's business).
  static void SetTapMode(bool on);
  static bool tapMode();
};

/// Screen size in pixels and orientation.
class Screen {
 public:
  enum class Orientation { LandscapeLeft, Portrait };
  static int width();
  static int height();
  static Orientation orientation();
  static void SetOrientation(Orientation o);
};

}  // namespace Kinnoli
