// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/text_fader.h"

#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace Kinnoli {

// Pulse never ends by itself and skips the label while textComponent is empty.
void TextFader::OnBegin() {
  if (!textComponent) return;
  // Replaces whatever initialColor held, and has to be read before Pulse first writes to the
  // label, or the way back would end on a blended colour.
  initialColor = textComponent->color;
  StartRoutine(Pulse());
}

Routine TextFader::Pulse() {
  for (;;) {
    for (int leg = 0; leg < 2; ++leg) {
      Color from = leg == 0 ? initialColor : targetColor;
      Color to = leg == 0 ? targetColor : initialColor;
      float elapsed = 0;
      while (elapsed < fadeDuration) {
        elapsed += Clock::frameDelta();
        // The last step usually overshoots; the clamp turns 1.01 / 1 into 1, so the leg ends on
        // its full colour.
        float t = Clamp01(fadeDuration > 0 ? elapsed / fadeDuration : 1);
        if (textComponent) textComponent->color = Color::Lerp(from, to, t);
        co_await NextFrame();
      }
      co_await Wait(delayBetweenFades);
    }
  }
}

void SliderBack::OnFrame() {
  if (!ProgressSlider) return;
  if (ProgressSlider->value == ProgressSlider->maxValue) {
    SceneLoader::Load(5);
    SceneLoader::Load(1);
  }
}

}  // namespace Kinnoli
