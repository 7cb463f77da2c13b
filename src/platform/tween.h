// Value tweens: move, move one axis, scale, or any float, over a duration with a named ease.
#pragma once
#include <functional>

#include "platform/handle.h"
#include "platform/math.h"

namespace Kinnoli {

class SceneObject;

enum class Ease { Linear, Smooth, Accelerate, Bounce };
/// Maps progress 0..1 through the ease; 0 and 1 map to themselves.
float Evaluate(Ease ease, float t);

enum class Axis { X, Y, Z };

/// Starts a tween at once; it advances in the tween step of each frame and stops if its object goes away.
/// Tweens on one object run side by side; a new tween does not stop an older one.
class Tween {
 public:
  /// World position to `target`.
  static void Move(SceneObject* object, Vec3 target, float duration, Ease ease);
  /// Local position to `target`.
  static void LocalMove(SceneObject* object, Vec3 target, float duration, Ease ease);
  /// One axis of the local position.
  static void LocalMoveAxis(SceneObject* object, Axis axis, float target, float duration, Ease ease);
  /// One axis of the world position.
  static void MoveAxis(SceneObject* object, Axis axis, float target, float duration, Ease ease);
  /// Local scale to `target`.
  static void Scale(SceneObject* object, Vec3 target, float duration, Ease ease);
  /// Any float, owned by `owner` (stops with it); `set` receives each value.
  static void Float(SceneObject* owner, float from, float to, float duration, Ease ease,
                    std::function<void(float)> set, std::function<void()> done = {});
  /// Tweens still running on `object` (tests, dumps).
  static int CountOn(const SceneObject* object);
};

}  // namespace Kinnoli
