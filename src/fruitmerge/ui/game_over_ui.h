// SPDX-License-Identifier: GPL-3.0-or-later
// What the player sees of the end: the warning line with its countdown and blink, and the game-over panel.
#pragma once
#include "fruitmerge/game_controller.h"
#include "fruitmerge/ui/score_text.h"
#include "platform/core/render.h"
#include "platform/core/ui.h"

namespace Kinnoli::UI {

class GameOverGraceTimeEffect : public Component {
 public:
  Ref<GameOverColliderTop> _gameOverColliderTop;
  float _bowlWidth = 4;
  Ref<LineDrawing> _gameOverLineRenderer;
  Ref<Text> _timeText;
  Ref<Image> _blinkImage;
  Vec2 labelOffset{};  ///< world units from the line's right end to the label's centre

  void OnCreate() override;
  void OnRemainTimeChange(float timer, float gameOverGraceTime, float minFruitY, bool display);

 private:
  void Show();
  void Hide();
};

class GameOverScreen : public Component {
 public:
  float _animationSpeed = 1;
  Ref<ScoreText> _scoreText;

  void Init(int score, int bestScore);
  void OnBegin() override;
};

}  // namespace Kinnoli::UI
