// SPDX-License-Identifier: GPL-3.0-or-later
#include "fruitmerge/ui/buttons.h"

#include <cmath>

#include "app/analytics_init.h"
#include "fruitmerge/fruit.h"
#include "fruitmerge/score_manager.h"
#include "fruitmerge/sound_manager.h"
#include "fruitmerge/ui/next_fruit.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/core/time.h"

namespace Kinnoli::UI {

// ---------------------------------------------------------------- base and mute buttons

void ButtonBase::OnCreate() {
  _button = Get<Button>();
  // The listener holds a Ref instead of a bare this, so a click that arrives after the component
  // is gone does nothing.
  Ref<ButtonBase> self(this);
  if (_button)
    _button->AddListener([self] {
      // The qualified name bypasses virtual dispatch. A plain OnClick() would reach the derived
      // override, which has its own listener too, and one click would then toggle a mute twice and
      // change nothing.
      if (self) self->ButtonBase::OnClick();  // the shared punch and sound, whatever the kind of button
    });
}

void ButtonBase::OnClick() {
  // Ends a running punch before the next begins, so quick clicks never have two tweens driving the
  // same scale.
  if (_tween.playing()) _tween.Finish();
  _tween = Play(&owner(), TweenSpec::ScalePunch(&owner(), {-0.25f, -0.25f, 0}, 0.3f, 10, 1));
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE("ClickButton");
}

void BGMButton::OnCreate() {
  ButtonBase::OnCreate();
  _image = Common::GetComponentInChildren<Image>(owner());
  UpdateSprite();
  ListenOwnClick(this);
}
void BGMButton::OnClick() {
  // The stored switch is flipped first because both the picture and the player's mute are then set
  // by reading it back.
  Settings::SetBGMMute(!Settings::BGMMute());
  UpdateSprite();
  if (SoundManager* sound = SoundManager::Instance()) sound->SetBGMMute(Settings::BGMMute());
}
void BGMButton::UpdateSprite() {
  if (_image) _image->sprite = Settings::BGMMute() ? _muteSprite : _unmuteSprite;
}

void SEButton::OnCreate() {
  ButtonBase::OnCreate();
  _image = Common::GetComponentInChildren<Image>(owner());
  UpdateSprite();
  ListenOwnClick(this);
}
void SEButton::OnClick() {
  // The base listener has already asked for the click sound by now: the click that mutes effects
  // requests its sound while they are still on, and the one that unmutes them requests it while
  // they are still off.
  Settings::SetSEMute(!Settings::SEMute());
  UpdateSprite();
  if (SoundManager* sound = SoundManager::Instance()) sound->SetSEMute(Settings::SEMute());
}
void SEButton::UpdateSprite() {
  if (_image) _image->sprite = Settings::SEMute() ? _muteSprite : _unmuteSprite;
}

void RetryButton::OnCreate() {
  ButtonBase::OnCreate();
  ListenOwnClick(this);
}

void RetryButton::OnClick() {
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene("WatermelonGame");
  else Log::Warning("RetryButton: there is no scene changer.");
}

// ---------------------------------------------------------------- aid buttons

void ShakeBowlButton::OnCreate() {
  ButtonBase::OnCreate();
  if (SceneObject* label = owner().FindChild(kCountPath)) _text = label->Get<Text>();
  Ref<ShakeBowlButton> self(this);
  if (_bowlShaker)
    _bowlShaker->OnNumRemainShakesChange().AddListener([self](int remaining, int total) {
      if (self) self->OnNumRemainShakesChange(remaining, total);
    });
}

void ShakeBowlButton::OnNumRemainShakesChange(int remaining, int) {
  if (_text) _text->text = std::to_string(remaining);
  // The two objects take turns: a count above 0 shows the first, exactly 0 shows the second, and a
  // negative count would hide both.
  if (_balon) _balon->SetActive(remaining > 0);
  if (_infinity) _infinity->SetActive(remaining == 0);
}

void ChangeFruitButton::OnCreate() {
  ButtonBase::OnCreate();
  _text = owner().FindInChildren<Text>(true);
  Ref<ChangeFruitButton> self(this);
  if (_fruitChanger)
    _fruitChanger->OnNumRemainChangesChange().AddListener([self](int remaining, int total) {
      if (self) self->OnNumRemainChangesChange(remaining, total);
    });
}

void ChangeFruitButton::OnNumRemainChangesChange(int remaining, int total) {
  // With the default format, 2 changes left of 3 reads "CHANGE(2/3)"; at 0 left the label still
  // updates, but the button stops being interactable.
  if (_text) _text->text = Common::FormatCounts(_format, remaining, total);
  if (_button) _button->interactable = remaining > 0;
}

// ---------------------------------------------------------------- small-fruit clearing

void FruitDestroyer::OnBegin() {
  // With nothing stored yet the count starts at 1. Going through the setter also writes that value
  // back and tells the listeners.
  SetNumRemainDestroy(Prefs::GetInt(NumRemainDestroyKey, 1));
  if (!_countLabel && _balon) _countLabel = _balon->FindInChildren<Text>(true);
  UpdateCountLabel();
}

// Changes to the count go through here, which keeps the stored value, the label and the listeners
// in step. The event's second argument is a fixed 0, not a total.
void FruitDestroyer::SetNumRemainDestroy(int v) {
  _numRemainDestroy = v;
  Prefs::SetInt(NumRemainDestroyKey, v);
  Prefs::Save();
  UpdateCountLabel();
  _onNumRemainDestroyChange.Invoke(v, 0);
}

void FruitDestroyer::UpdateCountLabel() {
  if (_countLabel) _countLabel->text = std::to_string(_numRemainDestroy);
}

void FruitDestroyer::OnFrame() {
  // Compares the state first, so SetActive is called only when the count has crossed 0 and not on
  // each frame.
  if (_balon && _balon->active() != (_numRemainDestroy > 0)) _balon->SetActive(_numRemainDestroy > 0);
  if (_infinity && _infinity->active() != (_numRemainDestroy == 0)) _infinity->SetActive(_numRemainDestroy == 0);
}

// A nonzero count starts a clearing pass and spends one use, even if the pass finds no fruit; at 0
// the click only refills the count to 2. Starting from 1, three clicks clear and leave 0, refill
// to 2, then clear and leave 1.
void FruitDestroyer::DestroyFruits() {
  if (_numRemainDestroy != 0) {
    StartRoutine(DestroyFruitsRoutine());
    SetNumRemainDestroy(_numRemainDestroy - 1);
    AnalyticsInit::LogEvent("Click Fruit Destroyer");
  } else {
    SetNumRemainDestroy(2);
  }
}

Routine FruitDestroyer::DestroyFruitsRoutine() {
  // The pass sleeps between fruits, and a fruit may vanish meanwhile, so it keeps Refs and checks
  // each again on its turn. Fruits made after this point are not visited.
  std::vector<Ref<Fruit>> snapshot;
  for (Fruit* f : SceneObject::FindAll<Fruit>()) snapshot.emplace_back(f);
  Log::Info("FruitDestroyer: " + std::to_string(snapshot.size()) + " fruits in the scene");
  if (snapshot.empty()) {
    Log::Warning("No fruits found in the scene.");
    co_return;
  }
  static const char* const kSmall[] = {"Fruit0(Clone)", "Fruit1(Clone)", "Fruit2(Clone)", "Fruit3(Clone)"};
  for (auto& ref : snapshot) {
    Fruit* fruit = ref.Get();
    if (!fruit || fruit->owner().destroyPending()) {
      Log::Warning("Skipping null fruit or fruit game object.");
      continue;
    }
    // Size is judged by the object's name alone, sizes 0 to 3 here, so renaming the fruit
    // templates would leave nothing to match.
    bool small = false;
    for (const char* n : kSmall) small = small || fruit->owner().name == n;
    // Fruits passed over here cost no delay, since the wait stands at the end of the loop body.
    if (!fruit->isDropped || !small) continue;
    // Position and template are copied before Delete, so the effect below does not depend on the
    // deleted fruit.
    Vec3 at = fruit->transform().position();
    Template particles = fruit->_combineParticleTemplate;
    fruit->Delete();
    if (particles) {
      if (SceneObject* fx = Instantiate(particles, at)) {
        if (auto* effect = fx->FindInChildren<ParticleEffect>()) effect->Play();
        Destroy(fx, 2);
      }
      if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE("CombineFruits");
    } else {
      Log::Warning("FruitDestroyer: " + fruit->owner().name + " has no merge particle template.");
    }
    // Elapsed time is compared as a float, like the delay itself: widened to double, 0.3f is a hair over
    // 0.3 and would cost a whole extra frame.
    const double start = Clock::gameTime();
    const float delay = destroyDelay;
    // Waits after each cleared fruit, the last included: three fruits at 0.3 s take about 0.9 s.
    // The delay is captured by value, so a change to destroyDelay counts from the next fruit.
    co_await Until([start, delay] { return static_cast<float>(Clock::gameTime() - start) >= delay; });
  }
}

// ---------------------------------------------------------------- evolution circle

void EvolutionCircle::OnCreate() {
  if (!_gameData) return;
  const auto& templates = _gameData->FruitTemplates();
  const int n = static_cast<int>(templates.size());
  // A single template would make the n - 1 divisor below zero.
  if (n < 2) {
    Log::Warning("EvolutionCircle: needs at least two fruit templates.");
    return;
  }
  for (int i = 0; i < n; ++i) {
    // Falling angles run clockwise, and both ends of the range are used: with 8 templates and the
    // defaults the step is 315 / 7 = 45 degrees, from 22.5 down to -292.5.
    float angle = _startAngle - static_cast<float>(i) / static_cast<float>(n - 1) * _angleRange;
    SceneObject* o = Instantiate(_imageTemplate, {}, &owner());
    FruitImage* image = o ? o->Get<FruitImage>() : nullptr;
    // A failed picture leaves a gap; the others keep their places, as each angle depends only on
    // the index.
    if (!image) continue;
    image->Init(templates[static_cast<size_t>(i)].UISprite(), _imageSize);
    o->transform.localPosition = {_radius * std::cos(angle * kDegToRad), _radius * std::sin(angle * kDegToRad), 0};
  }
}

}  // namespace Kinnoli::UI
