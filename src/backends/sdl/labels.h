// SPDX-License-Identifier: GPL-3.0-or-later
// How a label is drawn: its runs in screen order, each shaped in its own script and direction, in the font
// that has its letters.
#pragma once
#include <string>
#include <vector>

#include "backends/sdl/label_markup.h"
#include "backends/sdl/text_runs.h"

namespace Kinnoli::Sdl {

/// One run of a label and the font face that draws it (-1: no installed font has its letters).
/// The shaper is told the run's script and direction, not left to guess: left alone it joins no Arabic
/// letters and puts Devanagari vowel signs after their consonant.
struct LabelRun : TextRun {
  int face = -1;
};

/// How a label's words are set in a box: its lines in reading order, top to bottom, each laid out on its own
/// (an Arabic line runs from the right), and the output pixels per line they are all made at.
struct LabelFit {
  std::vector<std::string> lines;
  int pixelHeight = 0;
};


}  // namespace Kinnoli::Sdl
