// SPDX-License-Identifier: GPL-3.0-or-later
// A text label whose colour pulses to a target colour and back, for ever.
#pragma once
#include "platform/core/routine.h"
#include "platform/core/ui.h"

namespace Kinnoli {

class TextFader : public Component {
 public:
  Ref<Text> textComponent;
  Color targetColor = Color::White();
  float fadeDuration = 1;
  float delayBetweenFades = 1;
  Color initialColor = Color::White();

  void OnBegin() override;

 private:
  Routine Pulse();
};

/// Leaves the scene once its progress slider is full.
class SliderBack : public Component {
 public:
  Ref<Slider> ProgressSlider;
  void OnFrame() override;
};

}  // namespace Kinnoli
