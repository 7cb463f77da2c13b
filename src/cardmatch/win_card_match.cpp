// SPDX-License-Identifier: GPL-3.0-or-later
#include "cardmatch/win_card_match.h"

#include "app/wait_system.h"
#include "cardmatch/cards.h"
#include "minigames/handlers/handler_core.h"
#include "platform/core/input.h"
#include "platform/core/log.h"

namespace Kinnoli {

// Turns up a stack of cards one by one, with currentPoints serving both as the score and as the
// index of the next card. AddPoints raises it and then schedules the next flip, so each point
// leads to the next card. At twelve the celebration and the egg are scheduled instead.
Vec3 WinCardMatch::StackPosition(int k) { return {6, -1.4f + 0.15f * static_cast<float>(k), 0}; }

void WinCardMatch::OnBegin() {
  BackCardOrder();
  WaitSystem::Wait(this, 1, [this] { FlipAction(); });
}

void WinCardMatch::BackCardOrder() {
  for (size_t k = 0; k < Card.size(); ++k) {
    SceneObject* card = Card[k].Get();
    if (!card) continue;
    const int i = static_cast<int>(k);
    // The order falls as the stack rises: card 0 gets 14 at y = -1.4, card 11 gets 3 at y = 0.25.
    if (auto* flip = card->Get<FlippingCard>()) flip->BackCardOrderSortNumber = 14 - i;
    card->transform.localPosition = StackPosition(i);
  }
}

void WinCardMatch::FlipAction() {
  if (currentPoints < 0 || currentPoints >= static_cast<int>(Card.size())) return;
  SceneObject* card = Card[static_cast<size_t>(currentPoints)].Get();
  if (!card) {
    Log::Warning("WinCardMatch: card " + std::to_string(currentPoints) + " is missing.");
    return;
  }
  if (auto* flip = card->Get<FlippingCard>()) flip->StartFlip();
  if (auto* col = card->Get<BoxCollider>()) col->enabled = true;
}

void WinCardMatch::AddPoints() {
  ++currentPoints;
  UpdatePoint();
  Log::Info("Poin = " + std::to_string(currentPoints));
}

void WinCardMatch::UpdatePoint() {
  if (currentPoints < kCards) {
    WaitSystem::Wait(this, 1, [this] { FlipAction(); });
  } else if (currentPoints == kCards) {
    // Both waits are set at the same moment, so the egg follows the confetti by 3, not 5.
    WaitSystem::Wait(this, 2, [this] { WinConfetti(); });
    WaitSystem::Wait(this, 5, [this] { ShowEgg(); });
  }
}

void WinCardMatch::WinConfetti() { PlayCelebration(Confetti, "WinCardMatch"); }

void WinCardMatch::ShowEgg() {
  if (!PecahTelur) {
    Log::Error("WinCardMatch: the egg PecahTelur is not set.");
    return;
  }
  PecahTelur->SetActive(true);
}

}  // namespace Kinnoli
