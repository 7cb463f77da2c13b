// SPDX-License-Identifier: GPL-3.0-or-later
#include "fruitmerge/ui/score_text.h"

#include <algorithm>
#include <cctype>

#include "fruitmerge/score_manager.h"
#include "platform/core/format.h"

namespace Kinnoli::UI {

// Shows scores as text and builds the ranking list. MyRanking makes one item per rank and passes
// it the stored score; the item writes its rank label and hands the score to a ScoreText. There
// the score value changes at once, while the label may follow over a tween.
void ScoreText::OnCreate() {
  _text = Get<Text>();
  SetScore(-1, false, false);
}

std::string ScoreText::GetFormattedScore(int score) { return score < 0 ? "-" : std::to_string(score); }

void ScoreText::SetScore(int score, bool punchAnimation, bool countUpAnimation) {
  // Must come before the new text is set, or the old count would go on overwriting the label.
  if (_tween.playing()) _tween.Finish();
  Sequence seq;
  if (punchAnimation)
    seq.At(0, TweenSpec::ScalePunch(&owner(), {0.5f, 0.5f, 0.5f}, _animationSpeed * 0.5f, 1, 1));
  Ref<Text> label = _text;
  if (countUpAnimation) {
    // The first count starts from -1, so the label shows "-" before 0.
    int from = _score;
    _score = score;
    seq.At(0, TweenSpec::Int(from, score, _animationSpeed, Ease::Linear, [label](int v) {
      if (label) label->text = GetFormattedScore(v);
    }));
  } else {
    _score = score;
    if (label) label->text = GetFormattedScore(score);
  }
  _tween = Play(&owner(), seq.Build());
}

void MyRankingItem::Init(int rank, int score) {
  if (rank >= 1 && static_cast<size_t>(rank) <= rankLabels.size()) {
    if (_rankText) _rankText->text = rankLabels[static_cast<size_t>(rank - 1)];
    if (_scoreText) _scoreText->SetScore(score, false, true);
    return;
  }
  std::string suffix = Common::GetOrdinalNumberAlphabeticPart(rank);
  // Rank 21 without a label of its own becomes "21<size=30>ST</size>".
  std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::toupper(c); });
  if (_rankText) _rankText->text = std::to_string(rank) + "<size=30>" + suffix + "</size>";
  if (_scoreText) _scoreText->SetScore(score, false, true);
}

void MyRanking::OnCreate() {
  for (int rank = 1; rank <= numDisplayItems; ++rank) {
    // At the default spacing rank 3 sits at y = -1.6.
    SceneObject* item = Instantiate(_itemTemplate, {0, -itemSpacing * static_cast<float>(rank - 1), 0}, &owner());
    if (auto* it = item ? item->Get<MyRankingItem>() : nullptr) it->Init(rank, ScoreManager::LoadScore(rank));
  }
}

}  // namespace Kinnoli::UI
