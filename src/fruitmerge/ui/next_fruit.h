// SPDX-License-Identifier: GPL-3.0-or-later
// Fruit pictures on screen: one picture widget, and the row of upcoming fruits that slides left as fruits
// are handed out. Widget sizes and positions are in the widgets' world units.
#pragma once
#include <vector>

#include "fruitmerge/fruit_dropper.h"
#include "platform/core/tween.h"
#include "platform/core/ui.h"

namespace Kinnoli::UI {

class FruitImage : public Component {
 public:
  void OnCreate() override;
  /// Shows `sprite` with its longer side `maxSize`, keeping its shape.
  void Init(SpriteRef sprite, float maxSize);
  /// Glides to `position` (local); a glide still running first jumps to its end.
  void Move(Vec2 position, float duration, Ease ease);
  /// The picture's size (the widget's rectangle).
  Vec2 Rect() const;
  const TweenHandle& tween() const { return _tween; }

 private:
  Ref<Image> _image;
  TweenHandle _tween;
};

/// A template for FruitImage widgets: an object with an Image and a FruitImage, drawn at `order`.
Template FruitImageTemplate(int order);

class NextFruit : public Component {
 public:
  GameDataRef _gameData;
  Ref<NextFruitManager> _nextFruitManager;
  Template _imageTemplate;
  float _minImageSize = 15;
  float _maxImageSize = 30;
  float _spacing = 10;
  float _animationSpeed = 0.3f;
  float _width = 200;  ///< the row's own width; its left edge is at -width / 2

  void OnCreate() override;
  void OnNextFruitChange(const std::vector<int>& fruitSizes, bool reset);
  const std::vector<Ref<FruitImage>>& fruitImages() const { return _fruitImages; }

 private:
  void AddFruitImage(int size);
  void ShiftFruitImage();
  void DestroyAllFruitImages();
  float MaxSide(int size) const;

  float _minSpriteSize = 0;
  float _maxSpriteSize = 0;
  std::vector<Ref<FruitImage>> _fruitImages;
};

}  // namespace Kinnoli::UI
