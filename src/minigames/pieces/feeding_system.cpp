// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/pieces/feeding_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_feeding.h"
#include "platform/core/log.h"

namespace Kinnoli {

// Carries a food piece from lift to plate. A drop near its bubble picture or the plate is counted
// straight away, then a timed chain takes over: PlayGreat waits a second, ThinkBubbleHide clears
// the bubble, and half a second later MoveToPlate sends the food to the plate. A miss goes through
// the shared wrong drop and back to the resting layers. OnBegin has to come first, because the
// chain finds the shadow by the name built there.
void FeedingSystem::OnBegin() {
  resetPosition = transform().localPosition;
  ShadowOfFood = "s" + owner().name;
  WinPrefab = SceneObject::FindByTag("WinPrefab");
  if (!WinPrefab) Log::Warning(owner().name + ": Tidak menemukan object dengan tag 'WinPrefab'.");
  Stars = SceneObject::FindByName("Stars");
  if (!Stars) Log::Warning(owner().name + ": Tidak menemukan object bernama 'Stars'.");
}

void FeedingSystem::OnLifted() {
  SetSpriteOrder(kLiftedOrder);
}

void FeedingSystem::OnDropped() {
  // With either one unset the drop is neither right nor wrong: the food stays where it was let go,
  // still at the lifted order.
  if (!correctForm || !Plate) {
    Log::Error(owner().name + ": correctForm atau Plate belum di-assign!");
    return;
  }
  if (OnThoughtOrPlate()) {
    CorrectDrop();
    return;
  }
  WrongDrop();
  SetRestingOrders();
}

// The plate is a second drop area: a toddler who feeds the plate has fed the animal.
bool FeedingSystem::OnThoughtOrPlate() const {
  // Relies on OnDropped having already returned when Plate is unset.
  return OnTarget(kTolerance) || Piece::WithinTolerance(transform(), Plate->transform, kTolerance);
}

// Onto the thought first, whichever area it was let go on; the plate comes after the bubble clears.
void FeedingSystem::CorrectDrop() {
  GlideOntoTarget(0.5f, Ease::Bounce);
  PopOnTarget(Stars.Get());
  StartRoutine(PlayGreat());
  CountOn(handler_, WinPrefab, {"FeedingSystem", "WinFeeding", "food"});
  SettleTarget();
  ScaleBack();
  SetRestingOrders();
  DisableCollider();
}

void FeedingSystem::SetRestingOrders() {
  SetOrders(kRestingOrder, kRestingTrailOrder);
}

Routine FeedingSystem::PlayGreat() {
  co_await Wait(1);
  ThinkBubbleHide();
}

void FeedingSystem::ThinkBubbleHide() {
  // Only the sprites are switched off, not their objects; a name that finds nothing is skipped.
  for (const std::string& name : {std::string("ThinkBubble"), ShadowOfFood})
    if (SceneObject* o = SceneObject::FindByName(name))
      if (auto* s = o->Get<Sprite>()) s->enabled = false;
  Piece::PlayParticles(SceneObject::FindByName("PoofExplosionStars"));
  Piece::PlayNamedSound("Pop");
  if (auto* trail = Piece::TrailOf(owner())) trail->enabled = false;
  WaitSystem::Wait(this, 0.5f, [this] { MoveToPlate(); });
}

void FeedingSystem::MoveToPlate() {
  if (Plate) Tween::Move(&owner(), Plate->transform.position(), 0.5f, Ease::Smooth);
  // Set as the glide starts, not when it ends, and set even if there is no plate to glide to.
  finish = true;
}

void FeedingSystem::PlayAnimalNameAndSound() { StartRoutine(AnimalNameAndSound()); }

Routine FeedingSystem::AnimalNameAndSound() {
  SoundName = Get<AudioSource>();
  if (!SoundName || !AnimalSound) co_return;
  Piece::PlayClipOn(SoundName.Get(), AnimalSound);
  co_await Wait(AnimalSound->length);
}

}  // namespace Kinnoli
