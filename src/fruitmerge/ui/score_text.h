// SPDX-License-Identifier: GPL-3.0-or-later
// Score labels that count up and punch, and the list of the best scores with ordinal ranks.
#pragma once
#include <string>
#include <vector>

#include "platform/core/tween.h"
#include "platform/core/ui.h"

namespace Kinnoli::UI {

class ScoreText : public Component {
 public:
  float _animationSpeed = 1;

  void OnCreate() override;
  /// Shows `score` ("-" below 0); a running animation first jumps to its end.
  void SetScore(int score, bool punchAnimation, bool countUpAnimation);
  int score() const { return _score; }
  const TweenHandle& tween() const { return _tween; }
  Text* text() const { return _text.Get(); }
  static std::string GetFormattedScore(int score);

 private:
  Ref<Text> _text;
  int _score = -1;
  TweenHandle _tween;
};

class MyRankingItem : public Component {
 public:
  Ref<Text> _rankText;
  /// Labels of ranks 1, 2, ... in the player's language; a rank past them (or none given) gets the
  /// English ordinal.
  std::vector<std::string> rankLabels;
  Ref<ScoreText> _scoreText;
  void Init(int rank, int score);
};

/// Lists the first `numDisplayItems` ranks of the score table, one item per rank, top down.
class MyRanking : public Component {
 public:
  Template _itemTemplate;
  int numDisplayItems = 5;
  float itemSpacing = 0.8f;  ///< world units between items
  void OnCreate() override;
};

}  // namespace Kinnoli::UI
