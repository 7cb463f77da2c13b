#include "app/camera_fitters.h"

#include <cmath>

#include "app/backsound.h"
#include "platform/device.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/log.h"

namespace Kinnoli {

void CameraSizeFitter::Start() {
  Camera* cam = GetComponent<Camera>();
  if (!cam) {
    Debug::LogWarning("CameraSizeFitter: no camera on \"" + gameObject().name + "\".");
    return;
  }
  float ratio = cam->aspect();
  Debug::Log("the Screen Ratio is " + FormatFloat(ratio));
  // Compared in double, like the music object's fit: 1.7f itself is just above 1.7.
  if (static_cast<double>(ratio) <= 1.7) {
    cam->orthographicSize = 7;
    Debug::Log("Set Camera Size to 7");
  } else {
    cam->orthographicSize = 5;
    Debug::Log("Set Camera Size to 5");
  }
}

void CameraFitter::Start() {
  Application::SetTargetFrameRate(60);
  Screen::SetOrientation(Screen::Orientation::Portrait);
  if (auto* music = GameObject::FindObjectOfType<Backsound>()) ScreenRatio = music->aspectRatio;
  // Here the comparison is in float, so 1.7f counts as wide.
  bool wide = ScreenRatio >= 1.7f;
  if (mainCamera) mainCamera->gameObject().SetActive(wide);
  else Debug::LogWarning("CameraFitter: mainCamera is not set.");
  if (secondCamera) secondCamera->gameObject().SetActive(!wide);
  else Debug::LogWarning("CameraFitter: secondCamera is not set.");
}

void CameraFitter::Update() {
  if (!targetBox || !mainCamera) return;
  auto* box = targetBox->GetComponent<Renderer>();
  if (!box) return;
  constexpr float kDegToRad = 0.017453292f;
  float halfWidth = box->bounds().extents().x;
  float distance = halfWidth / (mainCamera->aspect() * std::tan(mainCamera->fieldOfView / 2 * kDegToRad));
  Transform& cam = mainCamera->transform();
  Vec3 p = cam.position();
  cam.SetPosition({p.x, p.y, targetBox->transform.position().z - distance});
}

}  // namespace Kinnoli
