// SPDX-License-Identifier: GPL-3.0-or-later
// Handing fruits to the player: the queue of upcoming sizes and the dropper that holds the next fruit over
// the bowl, follows the finger along the rim and lets go when the finger lifts.
#pragma once
#include <vector>

#include "fruitmerge/event.h"
#include "fruitmerge/fruit.h"
#include "platform/core/render.h"

namespace Kinnoli {

class NextFruitManager : public Component {
 public:
  GameDataRef _gameData;

  void ResetNextFruits();
  /// Takes the head of the queue and appends a fresh random size.
  int GetNextFruit();
  int GetRandomFruit() const;
  const std::vector<int>& nextFruits() const { return _nextFruits; }
  Event<const std::vector<int>&, bool>& OnChange() { return _onChange; }

 private:
  std::vector<int> _nextFruits;
  Event<const std::vector<int>&, bool> _onChange;
};

class FruitDropper : public Component {
 public:
  Ref<NextFruitManager> _nextFruitManager;
  Ref<FruitGenerator> _fruitGenerator;
  Ref<LineDrawing> _trajectoryLine;  ///< may be empty
  float _dropY = 5;
  float _moveRange = 5;
  float _wallOffset = 0.01f;
  float ClickableArea = 0.75f;
  float fruitTimeout = 2;
  float fruitTimer = 0;
  float trajectoryLineY = -0.8f;  ///< height of the guide's object; its points hang from the rim down

  void OnBegin() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

  void ChangeFruits();
  void DestroyFruit();
  void HideTrajectoryLine();
  void GameOver();
  void BlockAllClick();
  void EnableAllClick();

  Fruit* fruit() const { return _fruit.Get(); }
  float dropX() const { return _dropX; }

 private:
  void HandleTouchInput();
  void GenerateFruit();
  void DropFruit();
  void OnFruitHit(Fruit* fruit);
  void UpdateFruitPose();
  void UpdateTrajectoryLine();
  void ShowTrajectoryLine();
  Routine ClickEnable();

  Ref<Fruit> _fruit;
  float _dropX = 0;
  Ref<Camera> _mainCamera;
};

}  // namespace Kinnoli
