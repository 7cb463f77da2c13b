// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/handlers/win_pick_up.h"

#include "minigames/handlers/grow_steps.h"
#include "platform/core/log.h"
#include "platform/core/render.h"
#include "platform/core/tween.h"

namespace Kinnoli {

namespace {
// Layers three trucks in separate sprite bands and grows the parcels three at a time. The opening
// starts the first batch and sets the bands; counts 3 and 6 start a routine that renews the trucks
// and then itself starts the next batch, while a separate step hides the delivered parcels. Count
// 9 leads to the confetti and the egg instead.
constexpr const char* kName = "WinPickUp";
// Sprite order over the offset of a truck's parts by child position, and of the parts of part 10.
constexpr int kPartOrder[10] = {3, 4, 4, 5, 6, 6, 7, 7, 10, 10};
constexpr int kTrimOrder[8] = {8, 7, 7, 6, 6, 6, 5, 4};

bool SetPartOrder(SceneObject* part, int order) {
  auto* sprite = part ? part->Get<Sprite>() : nullptr;
  if (!sprite) {
    Log::Error(std::string(kName) + ": a truck is missing a part to layer.");
    return false;
  }
  sprite->sortingOrder = order;
  return true;
}
}  // namespace

using Staged::After;
using Staged::Now;

void WinPickUp::PickUpOrder(const Ref<SceneObject>& pickUp, int addOrder) {
  if (!pickUp) {
    Log::Error(std::string(kName) + ": a truck is not set.");
    return;
  }
  // With offsets 0, 10 and 20 the trucks take orders 3..10, 13..20 and 23..30, so no part of one
  // truck falls between the parts of another. A new offset must keep that spacing.
  for (size_t i = 0; i < std::size(kPartOrder); ++i)
    if (!SetPartOrder(pickUp->GetChild(i), addOrder + kPartOrder[i])) return;
  // The child after the ten layered parts is a holder: its own eight children get the orders, not
  // the holder itself.
  SceneObject* trim = pickUp->GetChild(std::size(kPartOrder));
  if (!trim) {
    Log::Error(std::string(kName) + ": a truck is missing a part to layer.");
    return;
  }
  for (size_t i = 0; i < std::size(kTrimOrder); ++i)
    if (!SetPartOrder(trim->GetChild(i), addOrder + kTrimOrder[i])) return;
}

std::vector<Staged::Step> WinPickUp::Opening() {
  return {Now([this] { StartRoutine(Paket123Grow()); }), Now([this] { PickUpOrder(PickUp[0], 0); }),
          Now([this] { PickUpOrder(PickUp[1], 10); }), Now([this] { PickUpOrder(PickUp[2], 20); })};
}

Routine WinPickUp::PaketGrow(int batch) {
  for (size_t i = 0; i < 3; ++i) {
    if (i > 0) co_await Wait(0.3);
    // Batch 1 with i = 2 is Paket[5]. The parcel grows before the sound is tried, so a missing
    // sound still leaves the first parcel of the batch in play.
    Staged::GrowPiece(Paket[static_cast<size_t>(batch) * 3 + i], true, kName);
    if (!Staged::PlaySuction(kName)) co_return;
  }
}

Routine WinPickUp::Paket123Grow() {
  co_await Wait(1);
  StartRoutine(PaketGrow(0));
}

Routine WinPickUp::PaketGrowAfterRenewal(int batch) {
  // Longer than the 2.5 s after which Row hides the delivered parcels, so they are gone before the
  // first truck shrinks.
  co_await Wait(3.5);
  for (size_t truck = 0; truck < 3; ++truck) {
    if (truck > 0) co_await Wait(0.3);
    // Renewing: gone at once, back at the lane's place, then growing in over 1 s.
    SceneObject* parent = PickUp[truck] ? PickUp[truck]->parent() : nullptr;
    if (!parent) {
      Log::Error(std::string(kName) + ": a truck without its parent cannot be renewed.");
      // One truck that cannot be renewed holds up neither the others nor the next batch.
      continue;
    }
    // The parent may be destroyed during the 0.1 s wait; the Ref shows that afterwards, where the
    // raw pointer could not.
    Ref<SceneObject> mover(parent);
    Tween::Scale(parent, {0, 0, 0}, 0, Ease::Smooth);
    Tween::LocalMoveAxis(parent, Axis::X, kRenewX, 0, Ease::Smooth);
    co_await Wait(0.1);
    if (mover) Tween::Scale(mover.Get(), {1, 1, 0}, 1, Ease::Smooth);
  }
  // Lets the last truck finish its 1 s growth before parcels appear.
  co_await Wait(1);
  StartRoutine(PaketGrow(batch));
}

void WinPickUp::HidePakets(int batch) {
  for (size_t i = 0; i < 3; ++i)
    if (const Ref<SceneObject>& p = Paket[static_cast<size_t>(batch) * 3 + i]) p->SetActive(false);
}

std::vector<Staged::Step> WinPickUp::Row(int count) {
  switch (count) {
    case 3:
    case 6: {
      // Count 6 gives done = 1: Paket[3..5] are hidden, star 2 is given and batch 2 grows.
      const int done = count / 3 - 1;
      return {Now([this, done] { StartRoutine(PaketGrowAfterRenewal(done + 1)); }),
              Star(done + 1),
              After(2.5f, [this, done] { HidePakets(done); })};
    }
    case kLastPoint:
      return {Star(3), After(3, [this] { WinConfetti(); }),
              After(5, [this] { ShowEgg(); })};
    default: return {};
  }
}

}  // namespace Kinnoli
