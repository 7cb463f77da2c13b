// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/camera_fitters.h"

#include <cmath>

#include "app/backsound.h"
#include "platform/services/device.h"
#include "platform/core/format.h"
#include "platform/core/input.h"
#include "platform/core/log.h"

namespace Kinnoli {

// Fits cameras to the screen's shape in two independent ways. CameraSizeFitter picks an
// orthographic size once from its own camera's aspect. CameraFitter picks one of two cameras at
// the start, from the ratio the music object holds, and then keeps moving the main one so that a
// target box fills the width.
void CameraSizeFitter::OnBegin() {
  Camera* cam = Get<Camera>();
  if (!cam) {
    Log::Warning("CameraSizeFitter: no camera on \"" + owner().name + "\".");
    return;
  }
  float ratio = cam->aspect();
  Log::Info("the Screen Ratio is " + FormatFloat(ratio));
  // Compared in double, like the music object's fit: 1.7f itself is just above 1.7.
  if (static_cast<double>(ratio) <= 1.7) {
    cam->orthographicSize = 7;
    Log::Info("Set Camera Size to 7");
  } else {
    cam->orthographicSize = 5;
    Log::Info("Set Camera Size to 5");
  }
}

void CameraFitter::OnBegin() {
  App::SetTargetFrameRate(60);
  Screen::SetOrientation(Screen::Orientation::Portrait);
  // Without a music object ScreenRatio stays 0, which counts as narrow and selects secondCamera.
  if (auto* music = SceneObject::FindFirst<Backsound>()) ScreenRatio = music->aspectRatio;
  // Here the comparison is in float, so 1.7f counts as wide.
  bool wide = ScreenRatio >= 1.7f;
  if (mainCamera) mainCamera->owner().SetActive(wide);
  else Log::Warning("CameraFitter: mainCamera is not set.");
  if (secondCamera) secondCamera->owner().SetActive(!wide);
  else Log::Warning("CameraFitter: secondCamera is not set.");
}

void CameraFitter::OnFrame() {
  if (!targetBox || !mainCamera) return;
  auto* box = targetBox->Get<Drawable>();
  if (!box) return;
  float halfWidth = box->bounds().extents().x;
  // At distance d the view is d * tan(fov / 2) * aspect wide on either side of its centre; this
  // solves for d. With half-width 2, aspect 2 and a 90 degree field of view, the tangent is 1 and
  // the distance is 1.
  float distance = halfWidth / (mainCamera->aspect() * std::tan(mainCamera->fieldOfView / 2 * kDegToRad));
  Transform& cam = mainCamera->transform();
  Vec3 p = cam.position();
  cam.SetPosition({p.x, p.y, targetBox->transform.position().z - distance});
}

}  // namespace Kinnoli
