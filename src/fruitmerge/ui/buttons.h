// SPDX-License-Identifier: GPL-3.0-or-later
// The fruit game's buttons: a shared press punch and click sound, the two mute buttons, retry, and the
// two aid buttons with their count badges; plus the small-fruit clearing aid and the ring of all sizes.
#pragma once
#include <string>
#include <vector>

#include "fruitmerge/aids.h"
#include "fruitmerge/event.h"
#include "platform/core/tween.h"
#include "platform/core/ui.h"

namespace Kinnoli::UI {

class ButtonBase : public Component {
 public:
  void OnCreate() override;
  virtual void OnClick();
  const TweenHandle& tween() const { return _tween; }

 protected:
  /// A derived button's own click listener, added after the base's: a click punches and sounds first.
  template <class Self>
  void ListenOwnClick(Self* self) {
    Ref<Self> ref(self);
    if (_button)
      _button->AddListener([ref] {
        if (ref) ref->Self::OnClick();
      });
  }
  Ref<Button> _button;

 private:
  TweenHandle _tween;
};

class BGMButton : public ButtonBase {
 public:
  SpriteRef _unmuteSprite, _muteSprite;
  void OnCreate() override;
  void OnClick() override;
  void UpdateSprite();

 private:
  Ref<Image> _image;
};

class SEButton : public ButtonBase {
 public:
  SpriteRef _unmuteSprite, _muteSprite;
  void OnCreate() override;
  void OnClick() override;
  void UpdateSprite();

 private:
  Ref<Image> _image;
};

class RetryButton : public ButtonBase {
 public:
  void OnCreate() override;
  void OnClick() override;
};

class ShakeBowlButton : public ButtonBase {
 public:
  static constexpr const char* kCountPath = "Balon/Count";  ///< the count label under the badge
  Ref<BowlShaker> _bowlShaker;
  Ref<SceneObject> _balon;
  Ref<SceneObject> _infinity;
  void OnCreate() override;
  void OnNumRemainShakesChange(int numRemainShakes, int numShakes);

 private:
  Ref<Text> _text;
};

class ChangeFruitButton : public ButtonBase {
 public:
  Ref<FruitChanger> _fruitChanger;
  std::string _format = "CHANGE({0}/{1})";  ///< the label: {0} changes left, {1} per game
  void OnCreate() override;
  void OnNumRemainChangesChange(int numRemainChanges, int numChanges);

 private:
  Ref<Text> _text;
};

/// Clears the small fruits from the bowl, one every `destroyDelay` seconds; a stored, refillable count.
class FruitDestroyer : public Component {
 public:
  static constexpr const char* NumRemainDestroyKey = "NumRemainDestroy";
  std::vector<Ref<SceneObject>> fruits;  // kept for the designers' lists; not read
  float destroyDelay = 0.3f;
  Ref<SceneObject> _balon;
  Ref<SceneObject> _infinity;
  Ref<Text> _countLabel;

  void OnBegin() override;
  void OnFrame() override;
  void DestroyFruits();
  int NumRemainDestroy() const { return _numRemainDestroy; }
  void SetNumRemainDestroy(int v);
  Event<int, int>& OnNumRemainDestroyChange() { return _onNumRemainDestroyChange; }

 private:
  void UpdateCountLabel();
  Routine DestroyFruitsRoutine();
  int _numRemainDestroy = 0;
  Event<int, int> _onNumRemainDestroyChange;
};

/// All fruit sizes on a ring, smallest first, going clockwise.
class EvolutionCircle : public Component {
 public:
  GameDataRef _gameData;
  Template _imageTemplate;
  float _startAngle = 22.5f;
  float _angleRange = 315;
  float _radius = 100;
  float _imageSize = 50;
  void OnCreate() override;
};

}  // namespace Kinnoli::UI
