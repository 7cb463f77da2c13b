// SPDX-License-Identifier: GPL-3.0-or-later
// The picture puzzle: pieces dragged back onto their outlines (PuzzleSystem), the picture that scatters its
// pieces and counts the placed ones (PuzzleWinSection), and the scene handler that moves the camera from
// picture to picture and ends the scene (WinPuzzle).
#pragma once
#include <array>

#include "minigames/pieces/draggable.h"
#include "platform/media/audio.h"
#include "platform/core/routine.h"

namespace Kinnoli {

/// The shared piece with the puzzle's values: a 2.0 test, a slow glide in, the return to its scatter slot.
class PuzzleSystem : public DraggablePiece {
 public:
  PuzzleSystem() : DraggablePiece(kLiftScale) {}
  Ref<SceneObject> PuzzleWinSection;
  Ref<SceneObject> ShufflePos;
  Ref<SceneObject> Hand;  ///< may be empty

  static constexpr float kLiftScale = 1.1f;
  static constexpr float kTolerance = 2.0f;
  /// The piece's own picture draws this far below its border, so a held piece rises with it.
  static constexpr int kPictureBelowBorder = 2;

  void OnBegin() override;
  void OnLifted() override;
  void OnDropped() override;

  void DisableHandGuide();
  void FalsePose();
  void OrderBack() override;
  void HideTrailRenderer() override;

 private:
  void Snap();
  void Reject();
  /// Orders of the border (first child's first sprite), the second child's sprite, and the picture.
  void SetOrders(int border, int second);
  SceneObject* Child(size_t i) const { return owner().GetChild(i); }
};

class PuzzleWinSection : public Component {
 public:
  static inline int BoardPoints = 0;
  Ref<SceneObject> Piece1, Piece2, Piece3, Piece4;
  Ref<SceneObject> ShufflePos1, ShufflePos2, ShufflePos3, ShufflePos4;
  Ref<AudioSource> Swish;
  Vec3 Pos1{}, Pos2{}, Pos3{}, Pos4{};
  bool finish = false;

  static constexpr int kPieces = 4;

  void OnBegin() override;
  void OnFrame() override;
  void AddBoardPoints();
  void HideBoard();
  void FadePiecesBorder(SceneObject* piece);

 private:
  Routine Shuffling();
  std::array<SceneObject*, kPieces> Pieces() const;
};

/// The guiding hand: once the pieces can be taken, it glides from a piece to its outline again and again.
/// Its picture is its first child, shown from `Delay` on; a piece hides the hand by shrinking it to nothing.
class HandGuide : public Component {
 public:
  Ref<SceneObject> From, To;
  float Delay = 3.2f;
  Vec3 FingerOffset{0.2f, -0.6f, 0};  ///< the fingertip is at the top of the picture

  void OnBegin() override;

 private:
  Routine HandGuideMove();
};

class WinPuzzle : public Component {
 public:
  Ref<SceneObject> PuzzleA, PuzzleB, PuzzleC, PuzzleD;
  Ref<SceneObject> CameraPos;
  Ref<SceneObject> Win;
  Ref<SceneObject> PecahTelur;

  static constexpr float kPictureSpacing = 25;

  void OnFrame() override;
  void WinConfetti();
  void ShowEgg();

 private:
  Routine MoveCameraA();
  Routine MoveCameraB();
  Routine MoveCameraC();
  /// Hides `from`, slides the camera to local x `cameraX`, then shows `next`.
  Routine MoveCamera(Ref<SceneObject> from, float cameraX, Ref<SceneObject> next);
  static bool Finished(const Ref<SceneObject>& section);
  std::array<bool, 3> moved_{};
};

}  // namespace Kinnoli
