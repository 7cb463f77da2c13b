// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/pieces/boat_system.h"

#include "app/backsound.h"
#include "app/wait_system.h"
#include "minigames/handlers/win_boat.h"
#include "platform/core/log.h"

namespace Kinnoli {

// Sets up a piece that is dragged onto its silhouette, and plays its drop. OnBegin finds the scene
// objects once and starts BoatHonk, which sets the opening sound and orders by timed waits. A
// correct drop glides, splashes and counts through `WinPrefab`, then timers set the final trail
// and sprite orders. A miss goes through the base WrongDrop, which later calls the BackToPosition
// defined here.
void BoatSystem::OnBegin() {
  resetPosition = transform().localPosition;
  if (SceneObject* boat = SceneObject::FindByName("Boat Group"))
    Tween::LocalMoveAxis(boat, Axis::X, 1, 3, Ease::Smooth);
  else
    Log::Warning("BoatSystem: 'Boat Group' not found in scene.");
  WinPrefab = SceneObject::FindByTag("WinPrefab");
  if (!WinPrefab) Log::Warning("BoatSystem: WinPrefab with tag not found in scene.");
  Splash = SceneObject::FindByName("Splash");
  if (!Splash) Log::Warning("BoatSystem: Splash object not found in scene.");
  if (!correctForm) Log::Error("BoatSystem: correctForm is not assigned in Inspector!");
  if (!PoofExplosionStars) Log::Warning("BoatSystem: PoofExplosionStars is not assigned in Inspector.");
  StartRoutine(BoatHonk(1));
}

// With `seconds` 1, as OnBegin passes it, the sound plays at 1 s, the sprite order and the burst
// come at 3 s, and the trail order at 4 s.
Routine BoatSystem::BoatHonk(float seconds) {
  co_await Wait(seconds);
  Piece::PlayNamedSound("Boat");
  co_await Wait(2);
  SetSpriteOrder(2);
  Piece::PlayParticles(PoofExplosionStars.Get());
  co_await Wait(1);
  SetTrailOrder(5);
}

void BoatSystem::OnLifted() {
  SetSpriteOrder(6);
}

void BoatSystem::OnDropped() {
  // Tested before OnTarget, which is also false without a target and would turn this case into a
  // wrong drop.
  if (!correctForm) {
    Log::Error("BoatSystem: Cannot complete action, correctForm is null.");
    return;
  }
  if (!OnTarget(kTolerance)) {
    WrongDrop();
    return;
  }
  GlideOntoTarget(1, Ease::Smooth);
  PopOnTarget(Splash.Get());
  StartRoutine(PlayGreat());
  Jump();
  CountOn(handler_, WinPrefab, {"BoatSystem", "WinBoat", "animal"});
  SettleTarget();
  ScaleBack();
  DisableCollider();
  WaitSystem::Wait(this, 0.3f, [this] { HideTrailRenderer(); });
  // The glide takes 1 s, so the trail order (0.3 s) and this sprite order (0.7 s) both change
  // while the piece is still moving.
  WaitSystem::Wait(this, 0.7f, [this] { SortingDuckOrder(); });
}

void BoatSystem::BackToPosition() {
  DraggablePiece::BackToPosition();
  // The base's bounce home lasts 0.5 s, so the lifted order 6 stays until the piece is back.
  WaitSystem::Wait(this, 0.5f, [this] { OrderBack(); });
}

void BoatSystem::OrderBack() { SetSpriteOrder(4); }
void BoatSystem::HideTrailRenderer() { SetTrailOrder(2); }
void BoatSystem::SortingDuckOrder() { SetSpriteOrder(3); }
void BoatSystem::Jump() { Trigger("JumpTrue"); }

Routine BoatSystem::PlayGreat() {
  SceneObject* great = Piece::FindPraiseVoice("BoatSystem");
  if (!great) co_return;
  Great = great->Get<AudioSource>();
  if (!Great) co_return;
  SceneObject* bgm = SceneObject::FindByName("BGM");
  Backsound* music = bgm ? bgm->Get<Backsound>() : nullptr;
  // The wait is skipped only when the BGM object has a Backsound whose `MusicActive` is false; a
  // missing BGM or Backsound waits as well.
  if (!music || music->MusicActive) co_await Wait(1.5);
  Piece::PlayClipOn(Great.Get(), AnimalSound);
}

}  // namespace Kinnoli
