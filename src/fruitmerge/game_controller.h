// SPDX-License-Identifier: GPL-3.0-or-later
// How a game ends (the top zone with its grace time, the bottom zone) and the controller that keeps the
// score and runs the end: save, stop the dropper, freeze the fruits, show the panel.
#pragma once
#include <limits>
#include <vector>

#include "fruitmerge/aids.h"
#include "fruitmerge/event.h"
#include "fruitmerge/fruit.h"
#include "platform/core/input.h"

namespace Kinnoli {

class FruitDropper;
namespace UI {
class ScoreText;
class GameOverScreen;
}  // namespace UI

/// The zone at the rim: fruits resting wholly inside it longer than the grace time end the game. While the
/// bowl shakes, and until it has stood still for the grace time, the countdown waits: fruits the shake
/// throws up must not lose the game by themselves.
class GameOverColliderTop : public Component {
 public:
  GameDataRef _gameData;
  Ref<BowlShaker> _bowlShaker;  ///< may be empty (no shake aid)

  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnAreaEnter(class Collider& other) override;
  void OnAreaExit(class Collider* other) override;

  /// (timer, grace time, lowest top edge of a counting fruit, whether to show the warning), every step.
  Event<float, float, float, bool>& OnTimerUpdate() { return _onTimerUpdate; }
  Event<>& OnGameOver() { return _onGameOver; }
  float timer() const { return _timer; }
  bool meetGameOverCondition() const { return _meetGameOverCondition; }
  float minFruitY() const { return _minFruitY; }
  size_t fruitCount() const { return _fruits.size(); }

 private:
  void CheckGameOver();
  void UpdateTimer();

  Ref<BoxCollider> _boxCollider;
  std::vector<Ref<Fruit>> _fruits;
  float _timer = 0;
  bool _meetGameOverCondition = false;
  float _minFruitY = std::numeric_limits<float>::max();
  Event<float, float, float, bool> _onTimerUpdate;
  Event<> _onGameOver;
};

/// Below the bowl: a fruit falling in ends the game at once.
class GameOverColliderBottom : public Component {
 public:
  void OnCreate() override;
  void OnAreaEnter(class Collider& other) override;
  Event<>& OnGameOver() { return _onGameOver; }

 private:
  Event<> _onGameOver;
};

class GameController : public Component {
 public:
  Ref<GameOverColliderTop> _gameOverColliderTop;
  Ref<GameOverColliderBottom> _gameOverColliderBottom;
  Ref<UI::ScoreText> _scoreText;
  Ref<UI::ScoreText> _bestScoreText;
  Template _gameOverScreenTemplate;
  Ref<SceneObject> _canvas;
  Ref<FruitDropper> _dropper;

  void OnBegin() override;
  void AddScore(int score);
  void OnGameOver();
  int score() const { return _score; }
  bool gameOver() const { return _gameOver; }

 private:
  static constexpr float kPanelDelaySeconds = 1;  ///< real seconds from the end to the panel
  static constexpr float kPanelSeenSeconds = 5;   ///< how long the last game's panel stays before bed

  void GameOverEffect();
  Routine ShowPanel(bool lastGameToday);

  int _score = 0;
  bool _gameOver = false;
};

}  // namespace Kinnoli
