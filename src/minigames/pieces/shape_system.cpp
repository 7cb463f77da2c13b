// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/pieces/shape_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_boat_shape.h"
#include "platform/core/log.h"

namespace Kinnoli {

// Takes a shape from the scene's opening to its fit on the boat. OnBegin starts the sail group's
// slide, looks up the scene objects and saves the sprite's colour, while BoatHonk times the horn
// and the first layer changes. A drop on target is counted and leads to the animal's sound two
// seconds later; a miss goes through the shared wrong drop, and BackToPosition restores the saved
// colour.
void ShapeSystem::OnBegin() {
  if (SceneObject* sail = SceneObject::FindByName("Sail Group"))
    Tween::LocalMoveAxis(sail, Axis::X, 0, 3, Ease::Smooth);
  else
    Log::Warning("[ShapeSystem] Sail Group tidak ditemukan!");
  resetPosition = transform().localPosition;
  WinPrefab = SceneObject::FindByTag("WinPrefab");
  if (!WinPrefab) Log::Warning("[ShapeSystem] WinPrefab dengan tag 'WinPrefab' tidak ditemukan!");
  Stars = SceneObject::FindByName("Stars");
  if (!Stars) Log::Warning("[ShapeSystem] Stars tidak ditemukan!");
  boat = SceneObject::FindByName("Boat");
  if (boat) {
    boatAudio = boat->Get<AudioSource>();
    if (!boatAudio) Log::Warning("[ShapeSystem] Boat tidak punya AudioSource!");
  } else {
    Log::Warning("[ShapeSystem] Boat tidak ditemukan di scene!");
  }
  if (auto* s = sprite()) CurrentColor = s->color;
  StartRoutine(BoatHonk(1));
}

// Started with 1, it sounds the horn at 1 s, sets the sprite's layer and plays the burst at 3 s,
// just as the sail's 3 s slide ends, and sets the trail's layer at 4 s. A missing boat skips only
// the horn; the later steps still run.
Routine ShapeSystem::BoatHonk(float seconds) {
  co_await Wait(seconds);
  if (boat && boatAudio)
    boatAudio->Play();
  else
    Log::Warning("[ShapeSystem] Boat atau AudioSource tidak ada, klakson dilewati.");
  co_await Wait(2);
  SetSpriteOrder(8);
  Piece::PlayParticles(Stars.Get());
  co_await Wait(1);
  SetTrailOrder(8);
}

void ShapeSystem::OnLifted() {
  SetSpriteOrder(6);
}

void ShapeSystem::OnDropped() {
  // An unset reference is logged as "none" instead of being dereferenced for its name.
  auto nameOf = [](const Ref<SceneObject>& o) { return o ? o->name : std::string("none"); };
  Log::Info("[ShapeSystem] correctForm: " + nameOf(correctForm) + ", Stars: " + nameOf(Stars) +
            ", WinPrefab: " + nameOf(WinPrefab) + ", Animal: " + nameOf(Animal));
  if (!OnTarget(kTolerance)) {
    WrongDrop();
    SetSpriteOrder(8);
    return;
  }
  GlideOntoTarget(0.5f, Ease::Bounce);
  PopOnTarget(Stars.Get());
  CountOn(handler_, WinPrefab, {"ShapeSystem", "WinBoatShape", "shape"});
  SettleTarget();
  ScaleBack();
  SetSpriteOrder(5);
  DisableCollider();
  StartRoutine(BeforeJump(2));
  HideTrailRenderer();
}

Routine ShapeSystem::BeforeJump(float seconds) {
  co_await Wait(seconds);
  Jump();
}

void ShapeSystem::Jump() {
  if (!Animal) return;
  if (auto* voice = Animal->FindInChildren<AudioSource>(true)) voice->Play();
}

// The trail is not switched off: layer 4 puts it just under the placed shape's sprite at 5.
void ShapeSystem::HideTrailRenderer() { SetTrailOrder(4); }

// The colour goes back first, so the shape travels home in its own colour.
void ShapeSystem::BackToPosition() {
  ColorBack();
  BounceHome();
}

void ShapeSystem::ColorBack() { SetSpriteColor(CurrentColor); }

}  // namespace Kinnoli
