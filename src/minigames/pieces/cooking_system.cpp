// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/pieces/cooking_system.h"

#include <cmath>

#include "minigames/handlers/win_cooking.h"
#include "platform/core/log.h"

namespace Kinnoli {

void CookingSystem::OnBegin() {
  resetPosition = transform().localPosition;
  cam = MainCamera();
  if (SceneObject* handler = SceneObject::FindByName("WinCooking")) winCooking = handler->Get<WinCooking>();
  spriteRenderer = sprite();
}

void CookingSystem::OnFrame() {
  GuideWhenIdle(!finish && point == 0);
  // Every vegetable hides the hand while the first one is in.
  if (point == 1) DisableHandGuide();
  if (winCooking) point = winCooking->points();
}

// The vegetable trails the finger, closing half the gap each frame.
void CookingSystem::OnLateFrame() {
  if (!moving || finish) return;
  const Vec3 p = cam ? cam->ScreenToWorldPoint(Input::pointerPosition()) : Piece::PointerWorld();
  Vec3& local = transform().localPosition;
  local = {Lerp(local.x, p.x - startPosX, 0.5f), Lerp(local.y, p.y - startPosY, 0.5f), local.z};
}

void CookingSystem::OnDropped() {
  if (!correctForm) return;
  const Vec3 here = transform().localPosition, pot = correctForm->transform.localPosition;
  if (std::hypot(here.x - pot.x, here.y - pot.y) > kTolerance) {
    MissBackToBubble();
    return;
  }
  LandStart();
  Count(winCooking.Get(), {"CookingSystem", "WinCooking", "vegetable"});
  LandInWater();
  // `point` is still the count of the last frame, before this drop.
  if (point > kBoilAfter && SteamSmoke) PotBoiled();
}

void CookingSystem::PotBoiled() {
  Trigger("Boiled");
  if (auto* ps = SteamSmoke->Get<ParticleEffect>()) ps->Play();
  Log::Info("run boiled");
}

void CookingSystem::OrderBack() {
  if (spriteRenderer) spriteRenderer->sortingOrder = WinCooking::WinOrder;
}

}  // namespace Kinnoli
