// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/puzzle.h"

#include "app/wait_system.h"
#include "minigames/handlers/handler_core.h"
#include "minigames/pieces/draggable.h"
#include "platform/core/animation.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/render.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"

namespace Kinnoli {

// ------------------------------------------------------------------ a piece

void PuzzleSystem::OnBegin() {
  // Misses go back to the scatter slot instead of the place the piece had at the start. Without a
  // slot, resetPosition keeps its value.
  if (ShufflePos) resetPosition = ShufflePos->transform.localPosition;
}

void PuzzleSystem::OnLifted() {
  // While held, the border is at 30, the second child at 29 and the picture at 28. That is above a
  // resting piece (20, 10, 18) and, for the border and second child, no lower than one just placed
  // (28, 27, 26).
  SetOrders(30, 29);
  DisableHandGuide();
}

void PuzzleSystem::OnDropped() {
  if (OnTarget(kTolerance))
    Snap();
  else
    Reject();
}

void PuzzleSystem::Snap() {
  const Vec3 target = correctForm->transform.position();
  GlideOntoTarget(1, Ease::Smooth);
  Piece::PlayNamedSound("Pop");
  Piece::BurstAt(PoofExplosionStars.Get(), target);
  // The point is counted at the drop, before the glide has ended.
  if (PuzzleWinSection)
    if (auto* section = PuzzleWinSection->Get<Kinnoli::PuzzleWinSection>()) section->AddBoardPoints();
  SettleTarget();
  ScaleBack();
  if (SceneObject* first = Child(0)) Tween::Scale(first, {1, 1, 0}, 0.2f, Ease::Smooth);
  SetOrders(28, 27);
  // The placed piece stays raised during this wait; OrderBack then lowers it and hides its second
  // child.
  WaitSystem::Wait(this, 1, [this] { OrderBack(); });
  DisableCollider();
  WaitSystem::Wait(this, 0, [this] { HideTrailRenderer(); });
}

// The shared wrong drop shakes the first child; the second one shakes along.
void PuzzleSystem::Reject() {
  WrongDrop();
  if (SceneObject* second = Child(1))
    if (auto* anim = second->Get<AnimationController>()) anim->SetTrigger("FalseShake");
  WaitSystem::Wait(this, 1, [this] { FalsePose(); });
}

void PuzzleSystem::DisableHandGuide() {
  // Shrunk, not deactivated: HandGuideMove later activates the finger and sets positions but never
  // touches the scale, so a hand dismissed early stays out of sight.
  if (Hand) Hand->transform.localScale = {0, 0, 0};
}

void PuzzleSystem::FalsePose() { SetOrders(20, 10); }

void PuzzleSystem::OrderBack() {
  SetOrders(20, 10);
  if (SceneObject* second = Child(1)) second->SetActive(false);
}

void PuzzleSystem::HideTrailRenderer() {
  if (auto* trail = Piece::TrailOf(owner())) trail->sortingOrder = 0;
}

// The picture's order is derived from the border's: 30 gives 28, and 20 gives 18. Missing children
// or sprites are skipped.
void PuzzleSystem::SetOrders(int border, int second) {
  SceneObject* first = Child(0);
  if (first)
    if (auto* sprite = first->FindInChildren<Sprite>(true)) sprite->sortingOrder = border;
  if (SceneObject* other = Child(1))
    if (auto* sprite = other->FindInChildren<Sprite>(true)) sprite->sortingOrder = second;
  // The picture rides under the border ring; it moves with it, or a held piece's picture stays under the rest.
  SceneObject* pictureObject = first ? first->FindChild("Picture") : nullptr;
  // Without a Picture child, the sprite on the piece itself is taken as the picture.
  if (auto* picture = pictureObject ? pictureObject->Get<Sprite>() : Get<Sprite>())
    picture->sortingOrder = border - kPictureBelowBorder;
}

// ------------------------------------------------------------------ a picture

std::array<SceneObject*, PuzzleWinSection::kPieces> PuzzleWinSection::Pieces() const {
  return {Piece1.Get(), Piece2.Get(), Piece3.Get(), Piece4.Get()};
}

void PuzzleWinSection::OnBegin() {
  // The routine can start before the slots are read below, because it waits two seconds before
  // using Pos1 to Pos4.
  StartRoutine(Shuffling());
  const Ref<SceneObject>* slots[kPieces] = {&ShufflePos1, &ShufflePos2, &ShufflePos3, &ShufflePos4};
  Vec3* into[kPieces] = {&Pos1, &Pos2, &Pos3, &Pos4};
  for (int k = 0; k < kPieces; ++k) {
    const SceneObject* slot = slots[k]->Get();
    // A missing slot leaves its Pos as it was, zero by default, and Shuffling still sends the
    // piece there.
    if (!slot) {
      Log::Warning("PuzzleWinSection: ShufflePos" + std::to_string(k + 1) + " of " + owner().name + " is not set.");
      continue;
    }
    *into[k] = {slot->transform.localPosition.x, slot->transform.localPosition.y, 0};
  }
  // The count is static, shared by all sections, so pictures have to be played one after another;
  // a section that begins sets it back to zero.
  BoardPoints = 0;
}

// Pieces leave at 2.0, 2.3, 2.6 and 2.9 seconds, each gliding for 0.2. The colliders come on at
// about 3.2, which matches the default Delay of HandGuide; change the two together.
Routine PuzzleWinSection::Shuffling() {
  co_await Wait(2);
  const Vec3* slots[kPieces] = {&Pos1, &Pos2, &Pos3, &Pos4};
  for (int k = 0; k < kPieces; ++k) {
    if (SceneObject* piece = Pieces()[static_cast<size_t>(k)])
      Tween::LocalMove(piece, *slots[k], 0.2f, Ease::Smooth);
    if (Swish) Swish->Play();
    co_await Wait(0.3);
  }
  for (SceneObject* piece : Pieces())
    if (piece)
      if (auto* col = piece->Get<BoxCollider>()) col->enabled = true;
}

void PuzzleWinSection::OnFrame() {
  // The count stays at four after the last piece, so this queues a HideBoard on every frame. The
  // border fade depends on that, since each call removes only one frame's share of alpha; queuing
  // it just once would stop the fade after a single step.
  if (BoardPoints != kPieces) return;
  WaitSystem::Wait(this, 1, [this] { HideBoard(); });
  finish = true;
}

void PuzzleWinSection::AddBoardPoints() {
  ++BoardPoints;
  Log::Info("Poin = " + std::to_string(BoardPoints));
}

void PuzzleWinSection::HideBoard() {
  for (SceneObject* piece : Pieces()) FadePiecesBorder(piece);
  if (SceneObject* board = owner().GetChild(0)) board->SetActive(false);
}

void PuzzleWinSection::FadePiecesBorder(SceneObject* piece) {
  SceneObject* first = piece ? piece->GetChild(0) : nullptr;
  auto* border = first ? first->FindInChildren<Sprite>(true) : nullptr;
  if (!border) return;
  // Two units of alpha per second: a 0.02 second frame takes off 0.04, so an opaque border needs
  // 25 calls, about half a second. Further calls stay at zero.
  border->color.a = std::max(0.0f, border->color.a - 2 * Clock::frameDelta());
}

// ------------------------------------------------------------------ the guiding hand

void HandGuide::OnBegin() {
  if (SceneObject* finger = owner().GetChild(0)) finger->SetActive(false);
  StartRoutine(HandGuideMove());
}

Routine HandGuide::HandGuideMove() {
  co_await Wait(Delay);
  if (SceneObject* finger = owner().GetChild(0)) finger->SetActive(true);
  while (From && To) {
    // Each pass jumps back to the start. The 1.2 second glide must be shorter than the 2 second
    // wait, because tweens on one object run side by side and would fight over the position.
    transform().localPosition = From->transform.localPosition + FingerOffset;
    Tween::LocalMove(&owner(), To->transform.localPosition + FingerOffset, 1.2f, Ease::Smooth);
    co_await Wait(2.0);
  }
}

// ------------------------------------------------------------------ the scene

bool WinPuzzle::Finished(const Ref<SceneObject>& section) {
  // finish is never cleared here, so the active test is what makes a hidden section stop counting
  // as finished.
  if (!section || !section->active()) return false;
  auto* s = section->Get<PuzzleWinSection>();
  return s && s->finish;
}

void WinPuzzle::OnFrame() {
  // One camera move per finished picture; the section stays finished for the two seconds before it hides.
  if (!moved_[0] && Finished(PuzzleA)) moved_[0] = true, StartRoutine(MoveCameraA());
  if (!moved_[1] && Finished(PuzzleB)) moved_[1] = true, StartRoutine(MoveCameraB());
  if (!moved_[2] && Finished(PuzzleC)) moved_[2] = true, StartRoutine(MoveCameraC());
  // Win being active serves as the once-only mark for the last picture, so it has to start out
  // inactive. Both waits below count from this moment, which puts the egg 2 after the confetti.
  if (Finished(PuzzleD) && Win && !Win->active()) {
    Win->SetActive(true);
    WaitSystem::Wait(this, 3, [this] { WinConfetti(); });
    WaitSystem::Wait(this, 5, [this] { ShowEgg(); });
  }
}

// The three moves take the camera to local x 25, 50 and 75.
Routine WinPuzzle::MoveCameraA() { return MoveCamera(PuzzleA, kPictureSpacing, PuzzleB); }
Routine WinPuzzle::MoveCameraB() { return MoveCamera(PuzzleB, 2 * kPictureSpacing, PuzzleC); }
Routine WinPuzzle::MoveCameraC() { return MoveCamera(PuzzleC, 3 * kPictureSpacing, PuzzleD); }

// The handles are passed by value so that the coroutine has its own copies after each wait. The
// finished picture stays for two seconds and then hides; the next appears half a second later,
// when the camera's slide is due to end.
Routine WinPuzzle::MoveCamera(Ref<SceneObject> from, float cameraX, Ref<SceneObject> next) {
  co_await Wait(2);
  if (from) from->SetActive(false);
  if (CameraPos) Tween::LocalMoveAxis(CameraPos.Get(), Axis::X, cameraX, 0.5f, Ease::Linear);
  else Log::Warning("WinPuzzle: CameraPos is not set; the view stays.");
  co_await Wait(0.5);
  if (next) next->SetActive(true);
}

void WinPuzzle::WinConfetti() { PlayCelebration(Win, "WinPuzzle"); }

void WinPuzzle::ShowEgg() {
  // A missing egg is logged as an error and the scene carries on without it.
  if (!PecahTelur) {
    Log::Error("WinPuzzle: the egg PecahTelur is not set.");
    return;
  }
  PecahTelur->SetActive(true);
}

}  // namespace Kinnoli
