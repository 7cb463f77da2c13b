#include "app/text_fader.h"

#include "platform/scene.h"
#include "platform/time.h"

namespace Kinnoli {

void TextFader::Start() {
  if (!textComponent) return;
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
        elapsed += Time::deltaTime();
        float t = Mathf::Clamp01(fadeDuration > 0 ? elapsed / fadeDuration : 1);
        if (textComponent) textComponent->color = Color::Lerp(from, to, t);
        co_await NextFrame();
      }
      co_await Wait(delayBetweenFades);
    }
  }
}

void SliderBack::Update() {
  if (!ProgressSlider) return;
  if (ProgressSlider->value == ProgressSlider->maxValue) {
    SceneManager::LoadScene(5);
    SceneManager::LoadScene(1);
  }
}

}  // namespace Kinnoli
