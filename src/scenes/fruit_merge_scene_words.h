// SPDX-License-Identifier: GPL-3.0-or-later
// The fruit game's on-screen words in the thirteen languages of the voice lines (po/LANG.po).
#pragma once
#include <array>
#include <string_view>

namespace Kinnoli::Scenes {

/// Every string is in logical (reading) order; the label renderer lays right-to-left scripts out itself.
struct FruitWords {
  const char* score;
  const char* best;
  const char* next;
  const char* shake;
  const char* change;  ///< the change button's format: {0} changes left, {1} changes per game
  const char* clear;
  const char* gameOver;
  const char* retry;
  std::array<const char*, 5> ranks;  ///< the ranking's first five places; "<size=N>" marks a smaller part
};

/// The words of the locale with this code ("en", "pt-br"); English for an unknown code.
const FruitWords& FruitWordsFor(std::string_view localeCode);

}  // namespace Kinnoli::Scenes
