// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the eleven best final scores in the preference store, and the game's small utilities.
#pragma once
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/tween.h"

namespace Kinnoli {

class ScoreManager {
 public:
  static constexpr int MaxNumber = 11;
  /// The score at `rank` (1 = best), or -1 for an empty rank.
  static int LoadScore(int rank);
  static int LoadBestScore() { return LoadScore(1); }
  /// Enters one final score: below any equal score already stored; the twelfth is dropped.
  static void SaveScore(int score);

 private:
  static std::vector<int> LoadScores();
  static void SaveScores(const std::vector<int>& scores);
  static void SaveScore(int rank, int score);
};

class Common {
 public:
  static bool IsAnimationPlaying(const TweenHandle& tween) { return tween.playing(); }
  /// "st", "nd", "rd" or "th" for the number.
  static std::string GetOrdinalNumberAlphabeticPart(int number);
  /// `format` with "{0}" replaced by `first` and "{1}" by `second`, wherever they stand.
  static std::string FormatCounts(std::string format, int first, int second);
  /// The first T on the object's descendants (depth first), never one on the object itself.
  template <class T>
  static T* GetComponentInChildren(const SceneObject& object) {
    for (auto& child : object.children())
      if (T* t = child->FindInChildren<T>(true)) return t;
    return nullptr;
  }
};

}  // namespace Kinnoli
