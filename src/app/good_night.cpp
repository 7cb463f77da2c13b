// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/good_night.h"

#include <algorithm>
#include <cmath>

#include "platform/services/device.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/services/prefs.h"
#include "platform/core/time.h"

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
  App::SetScreenSaverAllowed(true);  // nothing more to watch: the screen may go dark
  if (Prefs::GetInt("MusicStatus", 1) == 0) return;  // the family's music switch holds here too
  if (!lullaby || !lullaby->clip) {
    Log::Warning("GoodNight: no lullaby to play.");
    return;
  }
  StartRoutine(Sing());
}

void GoodNight::OnEnd() { App::SetScreenSaverAllowed(false); }

Routine GoodNight::Sing() {
  // A lullaby that goes on for ever keeps a child awake; a few plays and then quiet let them drift off.
  lullaby->loop = false;
  const double length = lullaby->clip->length;
  const float volume = lullaby->volume;
  for (int i = 0; i < plays; ++i) {
    lullaby->Play();
    if (i + 1 < plays) {
      co_await Wait(length);
      continue;
    }
    const double fade = std::min<double>(fadeSeconds, length);
    co_await Wait(length - fade);
    const double start = Clock::gameTime();
    while (Clock::gameTime() - start < fade) {
      lullaby->volume = volume * static_cast<float>(1 - (Clock::gameTime() - start) / fade);
      co_await NextFrame();
    }
  }
  lullaby->Stop();
  lullaby->volume = volume;
  Log::Info("GoodNight: the lullaby has ended");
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
