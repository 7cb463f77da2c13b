#include "app/good_night.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/math.h"
#include "platform/prefs.h"
#include "platform/time.h"

namespace Kinnoli {
namespace {
constexpr float kTau = 6.2831853f;
constexpr float kWideAspect = 16.0f / 9.0f;
float Cycle(float period, float phase) {
  if (period <= 0) return 0;
  float t = static_cast<float>(Clock::gameTime()) / period + phase;
  return t - std::floor(t);
}
}  // namespace

void GoodNight::OnBegin() {
  Log::Info("GoodNight: sleep well");
  // The scene is laid out for a wide screen: a narrower one sees more sky and ground, never less width.
  if (Camera* camera = MainCamera())
    camera->orthographicSize = std::max(5.0f, 5.0f * kWideAspect / std::max(0.1f, camera->aspect()));
  if (Prefs::GetInt("MusicStatus", 1) == 0) return;  // the family's music switch holds here too
  if (lullaby) lullaby->Play();
  else Log::Warning("GoodNight: no lullaby source.");
}

void Twinkle::OnBegin() { base_ = transform().localScale; }

void Twinkle::OnFrame() {
  const float k = 1 + amount * std::sin(kTau * Cycle(period, phase));
  transform().localScale = base_ * k;
}

void Snore::OnBegin() { start_ = transform().localPosition; }

void Snore::OnFrame() {
  const float t = Cycle(seconds, phase);
  transform().localPosition = start_ + Vec3{0.25f * t, rise * t, 0};
  transform().localScale = Vec3{1, 1, 1} * (0.6f + 0.5f * t);
  if (sprite) sprite->color.a = std::sin(3.14159265f * t);
}

}  // namespace Kinnoli
