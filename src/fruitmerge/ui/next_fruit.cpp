// SPDX-License-Identifier: GPL-3.0-or-later
#include "fruitmerge/ui/next_fruit.h"

#include <algorithm>
#include <limits>

namespace Kinnoli::UI {

// Shows the upcoming fruits as a row of pictures whose sizes follow their sprites. A reset
// rebuilds the row; any other change appends the newest size, drops the first picture and glides
// the rest left. NextFruit::OnCreate must run before pictures are added, because it measures the
// sprite range that AddFruitImage maps to picture sizes. Positions are then worked out from the
// widths that FruitImage::Init has set.
void FruitImage::OnCreate() { _image = Get<Image>(); }

void FruitImage::Init(SpriteRef sprite, float maxSize) {
  // Init may be called before OnCreate has found the Image, so it looks for itself.
  if (!_image) _image = Get<Image>();
  if (!_image) return;
  // Read before the sprite is moved from below; no sprite counts as a square.
  Vec2 px = sprite ? sprite->size : Vec2{1, 1};
  _image->sprite = std::move(sprite);
  float w = std::max(px.x, 1e-6f), h = std::max(px.y, 1e-6f);
  float ratio = w / h;
  // A 200 by 100 sprite with maxSize 30 becomes 30 by 15.
  _image->size = w < h ? Vec2{ratio * maxSize, maxSize} : Vec2{maxSize, maxSize / ratio};
}

void FruitImage::Move(Vec2 position, float duration, Ease ease) {
  if (_tween.playing()) _tween.Finish();
  _tween = Play(&owner(), TweenSpec::LocalMove(&owner(), {position.x, position.y, transform().localPosition.z},
                                               duration, ease));
}

Vec2 FruitImage::Rect() const { return _image ? _image->size : Vec2{}; }

Template FruitImageTemplate(int order) {
  return {"FruitImage", [order](SceneObject& o) {
            o.Add<Image>()->sortingOrder = order;
            o.Add<FruitImage>();
          }};
}

float NextFruit::MaxSide(int size) const {
  if (!_gameData || size < 0 || size >= static_cast<int>(_gameData->FruitTemplates().size())) return 0;
  SpriteRef s = _gameData->FruitTemplates()[static_cast<size_t>(size)].UISprite();
  return s ? std::max(s->size.x, s->size.y) : 0;
}

void NextFruit::OnCreate() {
  // The limits start at opposite extremes so that the first measured size replaces both.
  _minSpriteSize = std::numeric_limits<float>::max();
  _maxSpriteSize = std::numeric_limits<float>::lowest();
  int last = _gameData ? _gameData->MaxInitialFruitSize() : -1;
  for (int size = 0; size <= last; ++size) {
    float m = MaxSide(size);
    _minSpriteSize = std::min(_minSpriteSize, m);
    _maxSpriteSize = std::max(_maxSpriteSize, m);
  }
  Ref<NextFruit> self(this);
  if (_nextFruitManager)
    _nextFruitManager->OnChange().AddListener([self](const std::vector<int>& sizes, bool reset) {
      if (self) self->OnNextFruitChange(sizes, reset);
    });
}

void NextFruit::OnNextFruitChange(const std::vector<int>& fruitSizes, bool reset) {
  if (reset) {
    DestroyAllFruitImages();
    for (int size : fruitSizes) AddFruitImage(size);
    return;
  }
  if (fruitSizes.empty()) return;
  // Only the last entry is read, so a change without reset must bring exactly one new fruit.
  AddFruitImage(fruitSizes.back());
  ShiftFruitImage();
}

void NextFruit::AddFruitImage(int size) {
  // Summing widths instead of reading positions gives the right place even while the row is still
  // gliding.
  float x = -_width * 0.5f;
  for (auto& img : _fruitImages)
    if (img) x += img->Rect().x + _spacing;
  SceneObject* o = Instantiate(_imageTemplate, {}, &owner());
  FruitImage* image = o ? o->Get<FruitImage>() : nullptr;
  if (!image) return;
  float m = MaxSide(size);
  // Equal limits would divide by zero, so they give the smallest picture. For limits 40 and 120, a
  // side of 80 gives t = 0.5 and, with the default sizes, a picture of 22.5.
  float t = _minSpriteSize == _maxSpriteSize ? 0 : Clamp01((m - _minSpriteSize) / (_maxSpriteSize - _minSpriteSize));
  SpriteRef sprite = _gameData && size >= 0 && size < static_cast<int>(_gameData->FruitTemplates().size())
                         ? _gameData->FruitTemplates()[static_cast<size_t>(size)].UISprite()
                         : nullptr;
  image->Init(sprite, _minImageSize + t * (_maxImageSize - _minImageSize));
  o->transform.localPosition = {x + image->Rect().x * 0.5f, 0, 0};
  _fruitImages.emplace_back(image);
}

void NextFruit::ShiftFruitImage() {
  if (_fruitImages.empty()) return;
  if (FruitImage* first = _fruitImages.front().Get()) Destroy(&first->owner());
  _fruitImages.erase(_fruitImages.begin());
  // With a width of 200, spacing 10 and pictures 20 and 30 wide, the centres come to -90 and -55.
  float x = -_width * 0.5f;
  for (auto& ref : _fruitImages) {
    FruitImage* img = ref.Get();
    if (!img) continue;
    x += img->Rect().x * 0.5f;
    img->Move({x, 0}, _animationSpeed, Ease::Linear);
    x += img->Rect().x * 0.5f + _spacing;
  }
}

void NextFruit::DestroyAllFruitImages() {
  for (auto& ref : _fruitImages)
    if (FruitImage* img = ref.Get()) Destroy(&img->owner());
  _fruitImages.clear();
}

}  // namespace Kinnoli::UI
