// Pointer and key input: one pointer path for mouse, touch and scripted input, plus box colliders.
#pragma once
#include "platform/math.h"
#include "platform/object.h"

namespace Kinnoli {

/// Box collider in the object's local space; pointer presses reach the object's components through it.
class BoxCollider : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 offset{};
  /// World-space hit test (scale and position; rotation ignored).
  bool OverlapPoint(Vec2 world) const;
};

enum class Key { Back };

/// Polled input state of the current frame.
class Input {
 public:
  static bool PointerPressed(int button);
  static bool PointerHeld(int button);
  static bool PointerReleased(int button);
  static Vec3 pointerPosition();  ///< screen pixels, origin bottom-left
  static bool KeyPressed(Key key);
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
