// SPDX-License-Identifier: GPL-3.0-or-later
// How a label is drawn: its runs in screen order, each shaped in its own script and direction, in the font
// that has its letters.
#pragma once
#include "backends/sdl/text_runs.h"

namespace Kinnoli::Sdl {

/// One run of a label and the font face that draws it (-1: no installed font has its letters).
/// The shaper is told the run's script and direction, not left to guess: left alone it joins no Arabic
/// letters and puts Devanagari vowel signs after their consonant.
struct LabelRun : TextRun {
  int face = -1;
};

}  // namespace Kinnoli::Sdl
