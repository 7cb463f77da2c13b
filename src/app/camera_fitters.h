// SPDX-License-Identifier: GPL-3.0-or-later
// Camera fitting for the screen's shape: the orthographic size, and the portrait games' perspective camera
// pulled back until a target box fills the width.
#pragma once
#include "platform/core/render.h"

namespace Kinnoli {

/// On its camera's object: size 7 on screens up to 1.7 wide per unit of height, else 5, once at start.
class CameraSizeFitter : public Component {
 public:
  /// Logs the ratio and the size chosen; without a camera on the object, warns and does nothing.
  void OnBegin() override;
};

class CameraFitter : public Component {
 public:
  Ref<Camera> mainCamera;       ///< the wide-screen camera, moved to frame targetBox
  Ref<Camera> secondCamera;     ///< used on narrower screens
  Ref<SceneObject> targetBox;    ///< its transform and renderer give the box to frame

  /// 60 frames a second, portrait, the screen ratio from the music object (if any), and the camera for it.
  void OnBegin() override;
  /// Moves mainCamera along z so the target's full width fits the view (x and y kept).
  void OnFrame() override;
  float screenRatio() const { return ScreenRatio; }

 private:
  float ScreenRatio = 0;
};

}  // namespace Kinnoli
