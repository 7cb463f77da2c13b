// SPDX-License-Identifier: GPL-3.0-or-later
#include "fruitmerge/fruit.h"

#include <cmath>

#include "fruitmerge/game_controller.h"
#include "fruitmerge/sound_manager.h"
#include "platform/core/log.h"

namespace Kinnoli {
namespace {
// Carries a fruit from creation through its contacts to merging or the end of the game. A contact
// first informs the OnHit listeners and only then is tested for a merge, so the dropper reacts
// even to touches that merge nothing. A merge marks and dissolves both fruits, then asks the
// generator for the next size and passes the result on to score, sound, particles and camera. The
// size is an index into the templates, and the merge rule compares nothing else.
constexpr float kGuardSeconds = 0.08f;  // a new fruit ignores touches this long, then resets its collider
constexpr float kDissolveSeconds = 0.2f;
constexpr int kBehindEverything = -100;
}  // namespace

Fruit* Fruit::Of(const class Collider& collider) {
  // OnCreate also accepts a collider on a child object, so the search has to climb from the
  // collider towards the Fruit.
  for (SceneObject* o = &collider.owner(); o; o = o->parent())
    if (auto* f = o->Get<Fruit>()) return f;
  return nullptr;
}

void Fruit::OnCreate() {
  _rigidbody = Get<RigidBody>();
  _collider = owner().FindInChildren<CircleCollider>(true);
  _sprite = owner().FindInChildren<Sprite>(true);
  _fruitGenerator = SceneObject::FindFirst<FruitGenerator>();
  _gameController = SceneObject::FindFirst<GameController>();
  _cameraShaker = SceneObject::FindFirst<CameraShaker>();
  if (_collider) {
    Bounds b = _collider->bounds();
    // Kept relative to the fruit's own origin, so the dropper can work out how far the origin may
    // move before an edge meets a wall.
    Vec3 lo = transform().WorldToLocal(b.center - b.extents());
    Vec3 hi = transform().WorldToLocal(b.center + b.extents());
    _localBoundsLeft = lo.x;
    _localBoundsRight = hi.x;
  }
  StartRoutine(ScheduleEnableCollision());
}

Routine Fruit::ScheduleEnableCollision() {
  co_await Wait(kGuardSeconds);
  EnableCollision();
}

void Fruit::EnableCollision() {
  canCollide = true;
  StartRoutine(ColliderReset());
}

Routine Fruit::ColliderReset() {
  // Off from about 0.08 s to 0.16 s after creation, as this second wait starts when the first has
  // ended.
  if (_collider) _collider->enabled = false;
  co_await Wait(kGuardSeconds);
  if (_collider) _collider->enabled = true;
  Log::Info(owner().name + ": collider re-enabled");
}

void Fruit::OnContactBegin(const Contact& contact) {
  if (contact.collider != _collider.Get()) return;  // one of its other shapes, if it had any
  Fruit* other = Of(*contact.other);
  if (!canCollide) return;
  if (other && !other->canCollide) return;
  // Must be set before the listeners run, because the dropper's listener reads HitHoldsItUp.
  _hitHoldsItUp = HeldUpBy(*contact.other, other);
  _onHit.Invoke(this);
  // If the other fruit handled this touch first, its merge has marked both, and stopping here
  // prevents a second one. The same flag on the other fruit keeps a third from merging with one
  // already used up.
  if (_toBeDelete) return;
  if (!other || other == this || other->_toBeDelete || other->_size != _size) return;

  Vec3 p1 = transform().position();
  Vec3 p2 = other->transform().position();
  // From here on the merge works with local copies, not with the members of a fruit that is being
  // deleted.
  const int size = _size;
  Ref<FruitGenerator> generator = _fruitGenerator;
  Ref<GameController> controller = _gameController;
  Ref<CameraShaker> shaker = _cameraShaker;
  Template particles = _combineParticleTemplate;
  Delete();
  other->Delete();

  // Two fruits of size 3 make one of size 4. Past the last template there is no new fruit, and so
  // no score, sound or shake either.
  Fruit* made = generator ? generator->Generate(size + 1) : nullptr;
  if (!made) return;  // the largest fruits vanish in pairs
  Vec3 mid = p1 + (p2 - p1) * 0.5f;
  made->transform().SetPosition(mid);
  made->transform().localRotation = 0;
  // A merged fruit never passes through the dropper: its physics stay as the prefab has them, and
  // the top zone may count it at once.
  made->isDropped = true;
  if (controller) controller->AddScore(made->Score());
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE("CombineFruits");
  if (particles) {
    if (SceneObject* fx = Instantiate(particles, mid))
      if (auto* effect = fx->FindInChildren<ParticleEffect>()) effect->Play();
  }
  if (shaker) shaker->Shake(size + 1);
}

bool Fruit::HeldUpBy(const class Collider& touched, const Fruit* fruit) const {
  const float centreY = transform().position().y;
  const Bounds b = touched.bounds();
  if (fruit) return b.center.y < centreY;
  // A box with its centre at -3 and a half height of 0.5 has its top at -2.5 and holds up a fruit
  // centred at -2. A wall reaching above the fruit's centre does not.
  return b.center.y + b.extents().y <= centreY;
}

void Fruit::Delete() {
  DisablePhysics();
  if (_sprite) _sprite->sortingOrder = kBehindEverything;
  Ref<Sprite> sprite = _sprite;
  Ref<SceneObject> self(&owner());
  TweenSpec dissolve = TweenSpec::Float(0, 1, kDissolveSeconds, Ease::Linear, [sprite](float v) {
    if (sprite) sprite->material.SetFloat("_Threshold", v);
  });
  // The Ref is checked because the object may already be gone when the dissolve ends.
  dissolve.end = [self] {
    if (self) Destroy(self.Get());
  };
  Play(&owner(), std::move(dissolve));
  _toBeDelete = true;
}

void Fruit::DisablePhysics() {
  if (_rigidbody) {
    // Speed is cleared as well as the type changed, since a kinematic body would carry on at the
    // speed it had.
    _rigidbody->SetVelocity({0, 0});
    _rigidbody->SetAngularVelocity(0);
    _rigidbody->SetType(BodyType::Kinematic);
  }
  if (_collider) {
    int layer = PhysicsLayers::NameToLayer("BeforeDrop");
    if (layer < 0) Log::Warning("Layer 'BeforeDrop' not found. Please create it in Project Settings.");
    else _collider->owner().layer = layer;
    _collider->enabled = false;
  }
  _ignoreGameOverCollider = true;
}

void Fruit::EnablePhysics() {
  if (_rigidbody) _rigidbody->SetType(BodyType::Dynamic);
  // A missing layer gives a negative number, which becomes layer 0.
  if (_collider) _collider->owner().layer = std::max(0, PhysicsLayers::NameToLayer("Default"));
}

void Fruit::GameOverEffect() {
  DisablePhysics();
  Play(&owner(), TweenSpec::PositionShake(&owner(), 1, 0.05f, 100, 90, false));
}

Fruit* FruitGenerator::Generate(int size) {
  if (!_gameData || size < 0 || size >= static_cast<int>(_gameData->FruitTemplates().size())) return nullptr;
  const FruitTemplate& t = _gameData->FruitTemplates()[static_cast<size_t>(size)];
  SceneObject* o = Instantiate(t.prefab);
  Fruit* fruit = o ? o->Get<Fruit>() : nullptr;
  if (!fruit) return nullptr;
  fruit->SetSize(size);
  fruit->isDropped = false;
  return fruit;
}

void CameraShaker::Shake(int fruitSize) {
  // A running shake is finished first, so two never move the camera together.
  if (_tween.playing()) _tween.Finish();
  const float duration = _durationCoef * static_cast<float>(fruitSize);
  const float strength = _strengthCoef * static_cast<float>(fruitSize);
  // With the default factors, size 4 gives 0.4 s, strength 0.4 and a vibrato of 20.
  const int vibrato = static_cast<int>(std::floor(_vibrateCoef * duration));
  _tween = Play(&owner(), TweenSpec::PositionShake(&owner(), duration, strength, vibrato, 90, true));
}

}  // namespace Kinnoli
