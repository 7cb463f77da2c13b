// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/pieces/number_system.h"

#include "app/wait_system.h"
#include "minigames/handlers/win_number.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {

// Drives the answer cards of a sum and the voice that names them. A card on target glides into the
// hole, speaks through its NumberSound if it has one, and is counted; a miss goes through the
// shared wrong drop. Both then wait for a delayed OrderBack to bring the digit and badge down from
// their lifted layers. OnBegin saves the badge's colour so that BackToPosition can put it back.
void NumberSound::PlayNumberName() {
  SceneObject* voice = SceneObject::FindByName("NumberName");
  if (auto* changer = voice ? voice->Get<LocalizedAudioChanger>() : nullptr) changer->PlayThisClip(NameClipNumber);
}

Drawable* NumberSystem::Front() const {
  SceneObject* c = owner().FindChild("C");
  return c ? c->Get<Drawable>() : nullptr;
}

Sprite* NumberSystem::Back() const {
  SceneObject* s = owner().FindChild("Shape");
  return s ? s->Get<Sprite>() : nullptr;
}

// Callers pass the digit one layer above the badge, 16 over 15 or 7 over 6; a missing child is
// skipped.
void NumberSystem::SetOrders(int front, int back) const {
  if (Drawable* c = Front()) c->sortingOrder = front;
  if (Sprite* s = Back()) s->sortingOrder = back;
}

void NumberSystem::OnBegin() {
  resetPosition = transform().localPosition;
  WinPrefab = SceneObject::FindByName("WinNumber");
  if (Sprite* s = Back()) originalColor = s->color;
}

void NumberSystem::OnLifted() { SetOrders(16, 15); }

void NumberSystem::OnDropped() {
  if (!OnTarget(kTolerance)) {
    if (!correctForm) return;
    WrongDrop();
    SetOrders(16, 15);  // they stay lifted
    WaitSystem::Wait(this, 1, [this] { OrderBack(); });
    return;
  }
  GlideOntoTarget(1, Ease::Smooth);
  PopOnTarget(PoofExplosionStars.Get());
  if (auto* sound = Get<NumberSound>()) sound->PlayNumberName();
  CountOn(handler_, WinPrefab, {"NumberSystem", "WinNumber", "number"});
  SettleTarget();
  ScaleBack();
  // Comes well before the 1 s glide ends, so the card finishes its way into the hole at the lower
  // layers.
  WaitSystem::Wait(this, 0.3f, [this] { OrderBack(); });
  DisableCollider();
}

void NumberSystem::BackToPosition() {
  if (Sprite* s = Back()) s->color = originalColor;
  Tween::LocalMove(&owner(), resetPosition, 0.5f, Ease::Bounce);
}

void NumberSystem::OrderBack() { SetOrders(7, 6); }

}  // namespace Kinnoli
