#include "minigames/pieces/colored_toy_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_colored_toys.h"

namespace Kinnoli {

void ColoredToySystem::OnBegin() {
  resetPosition = transform().localPosition;
  StartRoutine(BoatHonk(1));
}

// Named after the duck boat's routine; its argument is unused and it only lifts the trail.
Routine ColoredToySystem::BoatHonk(float) {
  co_await Wait(3);
  SetTrailOrder(7);
}

void ColoredToySystem::SetOrders(int spriteOrder, int trailOrder) const {
  SetSpriteOrder(spriteOrder);
  SetTrailOrder(trailOrder);
}

void ColoredToySystem::OnPress() {
  if (Lift(kLiftScale)) SetOrders(36, 35);
}

void ColoredToySystem::OnRelease() {
  moving = false;
  if (!OnTarget(kTolerance)) {
    if (!correctForm) return;
    WrongDrop();
    WaitSystem::Wait(this, 2, [this] { SortOrder(); });
    return;
  }
  WaitSystem::Wait(this, 0, [this] { MoveToCorrectForm(); });
  Piece::PlayNamedSound("Pop");
  Piece::BurstAt(PoofExplosionStars.Get(), correctForm->transform.position());
  if (SceneObject* o = SceneObject::FindByName("WinColoredToys"))
    if (auto* win = o->Get<WinColoredToys>()) win->AddPoints();
  Trigger("ColoredToys_Jump");
  SettleTarget();
  ScaleBack();
  DisableCollider();
  WaitSystem::Wait(this, 0.5f, [this] { SortOrderTrue(); });
}

void ColoredToySystem::MoveToCorrectForm() {
  if (correctForm) GlideOntoTarget(1, Ease::Smooth);
}

void ColoredToySystem::SortOrderTrue() { SetOrders(29, 28); }
void ColoredToySystem::SortOrder() { SetOrders(37, 36); }

}  // namespace Kinnoli
