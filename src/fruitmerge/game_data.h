// SPDX-License-Identifier: GPL-3.0-or-later
// The fruit game's designer data: the fruit templates by size and the game's tuning.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/render.h"

namespace Kinnoli {

/// A fruit template, with the two values its Fruit carries that the screen widgets read without making one.
struct FruitTemplate {
  Template prefab;     ///< named "Fruit" + size
  SpriteRef uiSprite;  ///< the size's picture for the widgets
  int score = 0;       ///< points for making one by a merge
  const std::string& name() const { return prefab.name; }
  SpriteRef UISprite() const { return uiSprite; }
  int Score() const { return score; }
};

/// Shared by the game's components; the scene builder fills it once per scene.
class GameData {
 public:
  std::vector<FruitTemplate> _fruitTemplates;  ///< index = fruit size; the last is the largest fruit
  int _numNextFruitsToDisplay = 3;
  int _maxInitialFruitSize = 5;
  int _numChanges = 3;
  int _numShakes = 2;
  float _gameOverGraceTime = 1;

  const std::vector<FruitTemplate>& FruitTemplates() const { return _fruitTemplates; }
  int NumNextFruitsToDisplay() const { return _numNextFruitsToDisplay; }
  int MaxInitialFruitSize() const { return _maxInitialFruitSize; }
  int NumChanges() const { return _numChanges; }
  int NumShakes() const { return _numShakes; }
  float GameOverGraceTime() const { return _gameOverGraceTime; }
};

using GameDataRef = std::shared_ptr<const GameData>;

}  // namespace Kinnoli
