// SPDX-License-Identifier: GPL-3.0-or-later
#include "fruitmerge/fruit_dropper.h"

#include <cmath>

#include "fruitmerge/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/random.h"

namespace Kinnoli {

// ---------------------------------------------------------------- queue

int NextFruitManager::GetRandomFruit() const {
  // Supplies fruits from a queue of random sizes and holds one at the rim until the finger lifts.
  // Frames read the finger into _dropX, while physics steps clamp it and place the fruit and its
  // guide line. After a drop, the next fruit comes with the dropped one's first touch or, failing
  // that, when the timeout runs out. Both ways lead through GenerateFruit, so at most one fruit is
  // held.
  int max = _gameData ? _gameData->MaxInitialFruitSize() : 0;
  return Random::Range(0, max + 1);
}

void NextFruitManager::ResetNextFruits() {
  _nextFruits.clear();
  int n = _gameData ? _gameData->NumNextFruitsToDisplay() : 0;
  for (int i = 0; i < n; ++i) _nextFruits.push_back(GetRandomFruit());
  // The flag tells listeners that the whole queue is new; GetNextFruit passes false for a move up
  // by one.
  _onChange.Invoke(_nextFruits, true);
}

int NextFruitManager::GetNextFruit() {
  // An empty queue, as without game data, draws a size on the spot. One is appended either way, so
  // a filled queue keeps its length.
  int size = _nextFruits.empty() ? GetRandomFruit() : _nextFruits.front();
  if (!_nextFruits.empty()) _nextFruits.erase(_nextFruits.begin());
  _nextFruits.push_back(GetRandomFruit());
  _onChange.Invoke(_nextFruits, false);
  return size;
}

// ---------------------------------------------------------------- dropper

void FruitDropper::OnBegin() {
  _mainCamera = MainCamera();
  // The queue is filled first because GenerateFruit takes its head.
  if (_nextFruitManager) _nextFruitManager->ResetNextFruits();
  GenerateFruit();
}

void FruitDropper::OnFrame() {
  HandleTouchInput();
  // The timer runs only while nothing is held, so it measures the time since the drop. If
  // generating fails, it also brings the next try.
  if (_fruit) {
    fruitTimer = 0;
  } else {
    fruitTimer += engine().deltaTime();
    if (fruitTimer >= fruitTimeout) {
      GenerateFruit();
      fruitTimer = 0;
    }
  }
}

void FruitDropper::OnPhysicsStep() {
  // The pose comes first because it clamps _dropX, which the guide line then uses.
  UpdateFruitPose();
  UpdateTrajectoryLine();
}

void FruitDropper::HandleTouchInput() {
  if (Input::fingerCount() == 0) return;
  Finger touch = Input::GetFinger(0);
  if (Input::FingerOnWidget(touch.id)) return;
  // With a screen 1000 high and the default 0.75, touches above 750 are ignored, including a lift
  // there.
  if (touch.position.y > ClickableArea * static_cast<float>(Screen::height())) return;
  Camera* cam = _mainCamera ? _mainCamera.Get() : MainCamera();
  float camZ = cam ? cam->transform().position().z : 0;
  Vec3 screen{touch.position.x, touch.position.y, std::fabs(camZ - _dropY)};
  _dropX = cam ? cam->ScreenToWorldPoint(screen).x : Camera::ScreenToWorld(screen).x;
  if (touch.phase == Finger::Phase::Up || touch.phase == Finger::Phase::Lost) DropFruit();
}

void FruitDropper::GenerateFruit() {
  if (!_nextFruitManager || !_fruitGenerator) return;
  // A fruit still hanging (the timeout came before the dropped fruit's first touch) makes way for the new one.
  DestroyFruit();
  int size = _nextFruitManager->GetNextFruit();
  Fruit* fruit = _fruitGenerator->Generate(size);
  _fruit = fruit;
  if (!fruit) return;
  Ref<FruitDropper> self(this);
  // The fruit may outlive the dropper, so the listener holds a Ref and checks it.
  fruit->OnHit().AddListener([self](Fruit* f) {
    if (self) self->OnFruitHit(f);
  });
  fruit->DisablePhysics();
  fruit->SetIgnoreGameOverCollider(true);
  // Each fruit starts in the middle and is placed at once, without waiting for the next physics
  // step.
  _dropX = 0;
  UpdateFruitPose();
  ShowTrajectoryLine();
  fruit->isDropped = false;
}

void FruitDropper::DropFruit() {
  Fruit* fruit = _fruit.Get();
  if (!fruit) return;
  fruit->EnablePhysics();
  fruit->isDropped = true;
  // The fruit must be let go here, or the GenerateFruit call after its first touch would destroy
  // it as one still held.
  _fruit = nullptr;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE("DropFruit");
  HideTrajectoryLine();
}

void FruitDropper::OnFruitHit(Fruit* fruit) {
  if (!fruit) return;
  // Later touches must not bring more fruits. Removing the running listener works because Invoke
  // goes through a copy of the list.
  fruit->OnHit().RemoveAllListeners();
  GenerateFruit();
  // The first touch of any kind brings the next fruit; the top zone counts this one only once it has
  // landed on something that holds it up (a wall brushed on the way down is no landing).
  auto landed = [](Fruit* f) {
    if (!f->HitHoldsItUp()) return false;
    f->SetIgnoreGameOverCollider(false);
    return true;
  };
  if (landed(fruit)) return;
  // After a first touch on a wall, this listener tests every further hit until one holds the fruit
  // up, then removes itself.
  fruit->OnHit().AddListener([landed](Fruit* f) {
    if (f && landed(f)) f->OnHit().RemoveAllListeners();
  });
}

void FruitDropper::UpdateFruitPose() {
  Fruit* fruit = _fruit.Get();
  if (!fruit) return;
  // With a range of 5, an offset of 0.01 and fruit edges at -0.5 and 0.5, x stays between -1.99
  // and 1.99.
  float low = -_moveRange * 0.5f - fruit->LocalBoundsLeft() + _wallOffset;
  float high = _moveRange * 0.5f - fruit->LocalBoundsRight() - _wallOffset;
  if (_dropX < low) _dropX = low;
  else if (_dropX > high) _dropX = high;
  fruit->transform().SetPosition({_dropX, _dropY, 0});
}

void FruitDropper::UpdateTrajectoryLine() {
  if (!_trajectoryLine) return;
  _trajectoryLine->transform().SetPosition({_dropX, trajectoryLineY, 0});
}

void FruitDropper::ShowTrajectoryLine() {
  if (!_trajectoryLine) return;
  _trajectoryLine->enabled = true;
  UpdateTrajectoryLine();
}

void FruitDropper::HideTrajectoryLine() {
  if (_trajectoryLine) _trajectoryLine->enabled = false;
}

void FruitDropper::DestroyFruit() {
  if (Fruit* fruit = _fruit.Get()) {
    // Once its listeners are gone, a fruit on its way out cannot call for another.
    fruit->OnHit().RemoveAllListeners();
    Destroy(&fruit->owner());
    _fruit = nullptr;
  }
}

void FruitDropper::GameOver() {
  DestroyFruit();
  HideTrajectoryLine();
}

void FruitDropper::ChangeFruits() {
  if (_nextFruitManager) _nextFruitManager->ResetNextFruits();
  DestroyFruit();
  GenerateFruit();
}

// At 0, a touch anywhere above the bottom edge of the screen is ignored.
void FruitDropper::BlockAllClick() { ClickableArea = 0; }

void FruitDropper::EnableAllClick() { StartRoutine(ClickEnable()); }

Routine FruitDropper::ClickEnable() {
  co_await Wait(1);
  // Sets the fixed 0.75, not the value from before the block.
  ClickableArea = 0.75f;
}

}  // namespace Kinnoli
