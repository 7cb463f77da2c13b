// SPDX-License-Identifier: GPL-3.0-or-later
// The counted aids: shaking the bowl and changing the fruits (the clearing aid is a widget, in ui/).
#pragma once
#include <limits>

#include "fruitmerge/event.h"
#include "fruitmerge/fruit_dropper.h"
#include "platform/core/physics.h"

namespace Kinnoli {

/// On the bowl: swings it sideways with physics moves, so the fruits inside are pushed about.
class BowlShaker : public Component {
 public:
  static constexpr const char* NumRemainShakesKey = "NumRemainShakes";
  float _shakeDuration = 2;
  float _shakeSpeed = 5;
  float _shakeWidth = 0.5f;

  void OnBegin() override;
  void OnPhysicsStep() override;
  /// One shake (or, with none left, a refill to 2 without shaking); ignored while shaking.
  void Shake();
  int NumRemainShakes() const { return _numRemainShakes; }
  void SetNumRemainShakes(int v);
  Event<int, int>& OnNumRemainShakesChange() { return _onNumRemainShakesChange; }
  bool shaking() const { return _shaking; }
  /// Physics-step time the last shake ended (the bowl has stood still since); -infinity before any.
  double stillSince() const { return _stillSince; }

 private:
  Ref<RigidBody> _rigidbody;
  int _numRemainShakes = 0;
  Event<int, int> _onNumRemainShakesChange;
  double _shakeStartTime = 0;
  bool _shaking = false;
  double _stillSince = -std::numeric_limits<double>::infinity();
  Vec3 _initialPosition{};
};

class FruitChanger : public Component {
 public:
  GameDataRef _gameData;
  Ref<FruitDropper> _fruitDropper;

  void OnBegin() override;
  void ChangeFruits();
  int NumRemainChanges() const { return _numRemainChanges; }
  void SetNumRemainChanges(int v);
  Event<int, int>& OnNumRemainChangesChange() { return _onNumRemainChangesChange; }

 private:
  int _numRemainChanges = 0;
  Event<int, int> _onNumRemainChangesChange;
};

}  // namespace Kinnoli
