// SPDX-License-Identifier: GPL-3.0-or-later
#include "fruitmerge/ui/game_over_ui.h"

#include <cmath>
#include <cstdio>

namespace Kinnoli::UI {

void GameOverGraceTimeEffect::OnCreate() {
  Ref<GameOverGraceTimeEffect> self(this);
  if (_gameOverColliderTop)
    _gameOverColliderTop->OnTimerUpdate().AddListener([self](float t, float g, float y, bool d) {
      if (self) self->OnRemainTimeChange(t, g, y, d);
    });
  if (_gameOverLineRenderer) _gameOverLineRenderer->points.assign(2, Vec3{});
  // The blink covers the whole screen while the child may still play: touches go through it.
  if (_blinkImage) _blinkImage->letsTouchesThrough = true;
  Hide();
}

void GameOverGraceTimeEffect::OnRemainTimeChange(float timer, float grace, float minFruitY, bool display) {
  if (!display) {
    Hide();
    return;
  }
  Show();
  if (LineDrawing* line = _gameOverLineRenderer.Get()) {
    // The points are world positions: the line's object stays at the origin.
    line->transform().SetPosition({0, 0, 0});
    line->points = {{-_bowlWidth * 0.5f, minFruitY, 0}, {_bowlWidth * 0.5f, minFruitY, 0}};
  }
  if (Text* label = _timeText.Get()) {
    // The label goes to the screen point of the line's right end; widgets live in world space, so that
    // screen point is turned back into the world through the same camera.
    Vec3 screen = Camera::WorldToScreen({_bowlWidth * 0.5f, minFruitY, 0});
    Vec3 at = Camera::ScreenToWorld({screen.x, screen.y, 0});
    label->transform().SetPosition({at.x + labelOffset.x, at.y + labelOffset.y, 0});
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(std::max(grace - timer, 0.0f)));
    label->text = buf;
  }
  if (Image* blink = _blinkImage.Get()) {
    float a = (std::sin(timer / grace * 2 * 3.14159265f * 5) + 1) * 0.5f * 0.25f;
    blink->color.a = a;
  }
}

void GameOverGraceTimeEffect::Show() {
  if (_gameOverLineRenderer) _gameOverLineRenderer->enabled = true;
  if (_timeText) _timeText->enabled = true;
  if (_blinkImage) _blinkImage->enabled = true;
}

void GameOverGraceTimeEffect::Hide() {
  if (_gameOverLineRenderer) _gameOverLineRenderer->enabled = false;
  if (_timeText) _timeText->enabled = false;
  if (_blinkImage) _blinkImage->enabled = false;
}

void GameOverScreen::Init(int score, int /*bestScore: the panel's ranking list shows it*/) {
  if (_scoreText) _scoreText->SetScore(score, false, true);
}

void GameOverScreen::OnBegin() {
  GroupAlpha* group = Get<GroupAlpha>();
  if (!group) group = owner().Add<GroupAlpha>();
  group->alpha = 0;
  Ref<GroupAlpha> g(group);
  Play(&owner(), TweenSpec::Float(0, 1, _animationSpeed, Ease::Linear, [g](float a) {
    if (g) g->alpha = a;
  }));
}

}  // namespace Kinnoli::UI
