// SPDX-License-Identifier: GPL-3.0-or-later
#include "fruitmerge/aids.h"

#include <cmath>

#include "app/analytics_init.h"
#include "platform/services/prefs.h"
#include "platform/core/time.h"

namespace Kinnoli {

// Counts the uses of two aids and tells listeners of each change. The shake count is kept in
// Prefs, while the change count starts again from the game data. Shake only marks the start; the
// physics steps then move the bowl.
void BowlShaker::OnBegin() {
  _rigidbody = Get<RigidBody>();
  _initialPosition = transform().position();
  SetNumRemainShakes(Prefs::GetInt(NumRemainShakesKey, 1));
}

void BowlShaker::SetNumRemainShakes(int v) {
  _numRemainShakes = v;
  Prefs::SetInt(NumRemainShakesKey, v);
  Prefs::Save();
  _onNumRemainShakesChange.Invoke(v, 2);
}

void BowlShaker::Shake() {
  if (_shaking) return;
  if (_numRemainShakes != 0) {
    _shakeStartTime = Clock::stepTime();
    _shaking = true;
    SetNumRemainShakes(_numRemainShakes - 1);
    AnalyticsInit::LogEvent("Click Bowl Shaker");
  } else {
    // This call only refills; the next one shakes and leaves 1.
    SetNumRemainShakes(2);
  }
}

void BowlShaker::OnPhysicsStep() {
  if (!_shaking) return;
  // Runs from 0 to 1 over the shake. With the defaults, 0.1 s gives a = 0.05, a quarter turn, so
  // the bowl is 0.5 right of its start.
  float a = static_cast<float>((Clock::stepTime() - _shakeStartTime) / _shakeDuration);
  if (a > 1) {
    // No return here: the last step must still move the bowl back to its starting x.
    _shaking = false;
    _stillSince = Clock::stepTime();
    a = 1;
  }
  Vec2 to{_initialPosition.x + _shakeWidth * std::sin(a * 2 * 3.14159265f * _shakeSpeed), _initialPosition.y};
  if (a >= 1) to.x = _initialPosition.x;  // sin of a whole number of turns, without the float crumbs
  if (_rigidbody) _rigidbody->PhysicsMove(to);
}

void FruitChanger::OnBegin() { SetNumRemainChanges(_gameData ? _gameData->NumChanges() : 0); }

void FruitChanger::SetNumRemainChanges(int v) {
  _numRemainChanges = v;
  _onNumRemainChangesChange.Invoke(v, _gameData ? _gameData->NumChanges() : 0);
}

void FruitChanger::ChangeFruits() {
  if (_numRemainChanges == 0) return;
  if (_fruitDropper) _fruitDropper->ChangeFruits();
  SetNumRemainChanges(_numRemainChanges - 1);
}

}  // namespace Kinnoli
