// SPDX-License-Identifier: GPL-3.0-or-later
// A fruit in the bowl: its physics states, the touch rule that merges two of a size, and its generator;
// plus the camera shake a merge plays.
#pragma once
#include <string>

#include "fruitmerge/event.h"
#include "fruitmerge/game_data.h"
#include "platform/core/physics.h"
#include "platform/core/render.h"
#include "platform/core/routine.h"
#include "platform/core/tween.h"

namespace Kinnoli {

class FruitGenerator;
class GameController;
class CameraShaker;

class Fruit : public Component {
 public:
  int _score = 0;
  SpriteRef _uiSprite;
  Template _combineParticleTemplate;  ///< may be empty
  bool canCollide = false;
  bool isDropped = false;

  int Score() const { return _score; }
  SpriteRef UISprite() const { return _uiSprite; }
  CircleCollider* Collider() const { return _collider.Get(); }
  float LocalBoundsLeft() const { return _localBoundsLeft; }
  float LocalBoundsRight() const { return _localBoundsRight; }
  int Size() const { return _size; }
  void SetSize(int size) { _size = size; }
  bool ToBeDelete() const { return _toBeDelete; }
  bool IgnoreGameOverCollider() const { return _ignoreGameOverCollider; }
  void SetIgnoreGameOverCollider(bool v) { _ignoreGameOverCollider = v; }
  Event<Fruit*>& OnHit() { return _onHit; }
  /// Whether the contact OnHit is raised for holds the fruit up: a fruit lower down, or a box (the floor)
  /// whose top is below the fruit's centre. Rubbing a wall on the way down is no landing.
  bool HitHoldsItUp() const { return _hitHoldsItUp; }

  /// Body dynamic, collider on "Default" (the collider itself is switched on by the reset routine).
  void EnablePhysics();
  /// Still, kinematic, on "BeforeDrop", collider off, ignored by the top zone.
  void DisablePhysics();
  /// Vanishes: physics off, drawn behind all, dissolves in 0.2 s, then its object is destroyed.
  void Delete();
  /// Frozen and trembling for 1 s when the game ends.
  void GameOverEffect();
  /// Accepts contacts from now on and switches the collider off and on, so touches already there begin anew.
  void EnableCollision();

  void OnCreate() override;
  void OnContactBegin(const Contact& contact) override;

  /// The fruit that owns `collider`: on its object or the nearest ancestor; nullptr for the bowl and walls.
  static Fruit* Of(const class Collider& collider);

 private:
  bool HeldUpBy(const class Collider& touched, const Fruit* fruit) const;
  Routine ScheduleEnableCollision();
  Routine ColliderReset();

  Ref<RigidBody> _rigidbody;
  Ref<CircleCollider> _collider;
  Ref<Sprite> _sprite;
  Ref<FruitGenerator> _fruitGenerator;
  Ref<GameController> _gameController;
  Ref<CameraShaker> _cameraShaker;
  float _localBoundsLeft = 0;
  float _localBoundsRight = 0;
  int _size = 0;
  bool _toBeDelete = false;
  bool _ignoreGameOverCollider = false;
  bool _hitHoldsItUp = false;
  Event<Fruit*> _onHit;
};

class FruitGenerator : public Component {
 public:
  GameDataRef _gameData;
  /// A new fruit of `size` at its template's place, or nullptr for a size outside the templates.
  Fruit* Generate(int size);
};

/// On the camera's object: shakes it harder and longer for bigger merges.
class CameraShaker : public Component {
 public:
  float _durationCoef = 0.1f;
  float _strengthCoef = 0.1f;
  float _vibrateCoef = 50;
  void Shake(int fruitSize);
  const TweenHandle& tween() const { return _tween; }

 private:
  TweenHandle _tween;
};

}  // namespace Kinnoli
