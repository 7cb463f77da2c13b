// SPDX-License-Identifier: GPL-3.0-or-later
#include "fruitmerge/game_controller.h"

#include "app/game_end.h"
#include "fruitmerge/fruit_dropper.h"
#include "fruitmerge/score_manager.h"
#include "fruitmerge/sound_manager.h"
#include "fruitmerge/ui/game_over_ui.h"
#include "fruitmerge/ui/score_text.h"
#include "platform/core/log.h"
#include "platform/core/physics.h"
#include "platform/core/time.h"

namespace Kinnoli {

// ---------------------------------------------------------------- zones

void GameOverColliderTop::OnCreate() {
  // Decides when a game is lost and runs what follows. The top zone lists the fruits inside it and
  // measures their stay on each physics step, while the bottom zone reports at the first fruit.
  // Both raise events that lead to the same handler in the controller, where the _gameOver flag
  // lets only the first report through. That flag also freezes the score, so the saved points and
  // those on the panel agree.
  auto* box = owner().Add<BoxCollider>();
  box->isArea = true;
  _boxCollider = box;
}

void GameOverColliderTop::OnAreaEnter(class Collider& other) {
  // Fruits marked to be ignored are listed too: the mark can be lifted while they are inside, and
  // no new entry would follow.
  if (Fruit* f = Fruit::Of(other)) _fruits.emplace_back(f);
}

void GameOverColliderTop::OnAreaExit(class Collider* other) {
  if (!other) {  // destroyed inside: its entry reads none now
    std::erase_if(_fruits, [](const Ref<Fruit>& r) { return !r; });
    return;
  }
  Fruit* f = Fruit::Of(*other);
  if (!f) return;
  // Removes a single entry, matching the one that each entering collider adds.
  auto it = std::find_if(_fruits.begin(), _fruits.end(), [f](const Ref<Fruit>& r) { return r.Get() == f; });
  if (it != _fruits.end()) _fruits.erase(it);
}

void GameOverColliderTop::CheckGameOver() {
  _meetGameOverCondition = false;
  _minFruitY = std::numeric_limits<float>::max();
  // The loop below uses each entry without a null check, so dead ones must go first.
  std::erase_if(_fruits, [](const Ref<Fruit>& r) { return !r; });  // destroyed while inside
  if (!_boxCollider) return;
  const float zoneBottom = _boxCollider->bounds().center.y - _boxCollider->bounds().extents().y;
  for (auto& ref : _fruits) {
    Fruit* f = ref.Get();
    if (f->IgnoreGameOverCollider() || !f->Collider()) continue;
    Bounds b = f->Collider()->bounds();
    // Only fruits wholly above the zone's lower edge count. With that edge at 4 and a radius of
    // 0.5, a centre at 4.6 counts (4.1 > 4) and one at 4.3 does not (3.8).
    if (b.center.y - b.extents().y > zoneBottom) {
      _meetGameOverCondition = true;
      _minFruitY = std::min(_minFruitY, b.center.y + b.extents().y);
    }
  }
}

void GameOverColliderTop::OnPhysicsStep() { UpdateTimer(); }

void GameOverColliderTop::UpdateTimer() {
  CheckGameOver();
  const float grace = _gameData ? _gameData->GameOverGraceTime() : 1;
  if (!_meetGameOverCondition) {
    // One step without a counting fruit starts the countdown afresh; short stays do not add up.
    _timer = 0;
    _onTimerUpdate.Invoke(0, grace, _minFruitY, false);
    return;
  }
  const BowlShaker* shaker = _bowlShaker.Get();
  // The timer is held here, not reset. Before any shake stillSince is -infinity, so the difference
  // is infinite and nothing waits.
  if (shaker && (shaker->shaking() || Clock::stepTime() - shaker->stillSince() < grace)) {
    _onTimerUpdate.Invoke(_timer, grace, _minFruitY, _timer > 0);  // waits: a countdown already running shows
    return;
  }
  // Tells the step that crosses the limit from later ones: the log line appears once, while the
  // event is raised on every step past the limit.
  const bool wasOver = _timer > grace;
  _timer += Clock::stepDelta();
  _onTimerUpdate.Invoke(_timer, grace, _minFruitY, true);
  if (_timer > grace) {
    if (!wasOver) Log::Info("GameOverColliderTop: fruits rested above the rim for the grace time");
    _onGameOver.Invoke();
  }
}

void GameOverColliderBottom::OnCreate() { owner().Add<BoxCollider>()->isArea = true; }

void GameOverColliderBottom::OnAreaEnter(class Collider& other) {
  if (Fruit* f = Fruit::Of(other)) {
    Log::Info("GameOverColliderBottom: " + f->owner().name + " fell below the bowl");
    _onGameOver.Invoke();
  }
}

// ---------------------------------------------------------------- controller

void GameController::OnBegin() {
  Ref<GameController> self(this);
  // The zones keep this listener, so it checks through a Ref that the controller still exists.
  auto over = [self] {
    if (self) self->OnGameOver();
  };
  if (_gameOverColliderTop) _gameOverColliderTop->OnGameOver().AddListener(over);
  if (_gameOverColliderBottom) _gameOverColliderBottom->OnGameOver().AddListener(over);
  if (_scoreText) _scoreText->SetScore(0, false, false);
  if (_bestScoreText) _bestScoreText->SetScore(ScoreManager::LoadScore(1), false, true);
  // Music that is already playing runs on instead of starting over.
  if (SoundManager* sound = SoundManager::Instance(); sound && !sound->BGMPlaying()) sound->PlayBGM("BGM");
}

void GameController::AddScore(int score) {
  // Merges can still finish after the end, but they no longer score.
  if (_gameOver) return;
  _score += score;
  if (_scoreText) _scoreText->SetScore(_score, true, true);
}

void GameController::OnGameOver() {
  if (_gameOver) return;
  _gameOver = true;
  Log::Info("GameController: game over with " + std::to_string(_score) + " points");
  // Saved before the panel is shown, so that the best score read there can take this game into
  // account.
  ScoreManager::SaveScore(_score);
  if (FruitDropper* d = _dropper.Get()) {
    d->DestroyFruit();
    d->HideTrajectoryLine();
    // With its fruit destroyed, a running dropper would bring a new one after the timeout.
    d->enabled = false;
  }
  GameOverEffect();
  // The play-time limit hears of every end: when the day's time is up it takes the child to bed once the
  // panel has been seen, and the panel then offers no retry.
  const bool bedtime = GameEnd::Finished(kPanelDelaySeconds + kPanelSeenSeconds);
  StartRoutine(ShowPanel(bedtime));
}

void GameController::GameOverEffect() {
  for (Fruit* f : SceneObject::FindAll<Fruit>()) f->GameOverEffect();
}

Routine GameController::ShowPanel(bool lastGameToday) {
  co_await WaitRealtime(kPanelDelaySeconds);
  SceneObject* panel = Instantiate(_gameOverScreenTemplate, {}, _canvas.Get());
  if (auto* screen = panel ? panel->Get<UI::GameOverScreen>() : nullptr)
    screen->Init(_score, ScoreManager::LoadScore(1));
  // A panel that could not be made leaves retry null, so nothing is hidden.
  if (SceneObject* retry = panel && lastGameToday ? panel->FindChild("RetryButton") : nullptr) retry->SetActive(false);
}

}  // namespace Kinnoli
