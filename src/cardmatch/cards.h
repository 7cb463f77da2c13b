// SPDX-License-Identifier: GPL-3.0-or-later
// The card-match cards: a card that turns face up (FlippingCard), is dragged onto its silhouette and says
// its name (CardMatchSystem), and a small sound component scenes may bind to a control (CardSound).
#pragma once
#include <string>

#include "minigames/pieces/draggable.h"
#include "platform/media/audio.h"
#include "platform/core/routine.h"

namespace Kinnoli {

/// The shared piece with the card's values: a 1.2 test, a bouncy snap, the name spoken by its scene's voice.
class CardMatchSystem : public DraggablePiece {
 public:
  CardMatchSystem() : DraggablePiece(kLiftScale) {}
  std::string sceneName;
  int NameClipNumber = 0;

  static constexpr float kLiftScale = 1.1f;
  static constexpr float kTolerance = 1.2f;
  /// Sorting orders of "Front/Picture" while held (and after a return) and once placed; the square, the
  /// solid and the trail follow one, two and three below.
  static constexpr int kLiftedOrder = 29;
  static constexpr int kPlacedOrder = 25;
  /// The card face's own colour, which a return restores.
  static constexpr Color kCardColour{1, 0.969f, 0.843f, 1};

  void OnBegin() override;
  void OnLifted() override;
  void OnDropped() override;

  /// The return: the card's own colour again, home, full size, the held card's orders.
  void BackToPosition() override;
  void ChooseNameClip();
  void PlayAnimalName();
  void PlayTransportName();
  void PlayFruitName();
  void PlayLocalizedClip(const std::string& objectName);
  void PlayAudioIfFound(const std::string& name);
  void SafeSetSorting(const std::string& childPath, int order);

 private:
  Routine PlayGreat();
  void Snap();
  void Reject();
  void SetFaceOrders(int picture);
};

/// The two faces of a card and the turn that swaps them. The turn about the vertical axis is drawn as the
/// faces' width: cos(angle) of their x scale, so the card narrows to an edge and widens again.
class FlippingCard : public Component {
 public:
  Ref<SceneObject> cardBack;   ///< "Back"; found when unset
  Ref<SceneObject> cardFront;  ///< "Front"; found when unset
  bool cardBackIsActive = false;
  int timer = 0;
  int BackCardOrderSortNumber = 0;

  static constexpr int kTurnStep = 10;  ///< degrees per frame

  void OnBegin() override;
  void OnFrame() override;
  void StartFlip();
  void Flip();
  void SetBackCardOrder();
  /// The card's angle about the vertical axis, degrees (0: as dealt, 180: turned over).
  float turn() const { return turn_; }

 private:
  Routine CalculateFlip();
  void SetTurn(float degrees);
  float turn_ = 0;
};

class CardSound : public Component {
 public:
  Ref<AudioSource> Great;
  int NameClipNumber = 0;
  Ref<SceneObject> SoundObject;
  ClipRef AnimalSound;

  void PlaySound();
  void PlayAnimalName();
};

}  // namespace Kinnoli
