#include "minigames/handlers/win_pick_up.h"

#include "app/wait_system.h"
#include "minigames/handlers/handler_core.h"
#include "minigames/handlers/staged_steps.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/tween.h"

namespace Kinnoli {

namespace {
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

void WinPickUp::PickUpOrder(const Ref<SceneObject>& pickUp, int addOrder) {
  if (!pickUp) {
    Log::Error(std::string(kName) + ": a truck is not set.");
    return;
  }
  for (size_t i = 0; i < std::size(kPartOrder); ++i)
    if (!SetPartOrder(pickUp->GetChild(i), addOrder + kPartOrder[i])) return;
  SceneObject* trim = pickUp->GetChild(std::size(kPartOrder));
  if (!trim) {
    Log::Error(std::string(kName) + ": a truck is missing a part to layer.");
    return;
  }
  for (size_t i = 0; i < std::size(kTrimOrder); ++i)
    if (!SetPartOrder(trim->GetChild(i), addOrder + kTrimOrder[i])) return;
}

void WinPickUp::OnBegin() {
  StartRoutine(Paket123Grow());
  PickUpOrder(PickUp[0], 0);
  PickUpOrder(PickUp[1], 10);
  PickUpOrder(PickUp[2], 20);
}

Routine WinPickUp::Paket123Grow() {
  co_await Wait(1);
  for (size_t i = 0; i < 3; ++i) {
    if (i > 0) co_await Wait(0.3);
    Staged::Grow(Paket[i], true, kName);
    if (!Staged::SuctionPlay(kName)) co_return;
  }
}

Ref<SceneObject> WinPickUp::TruckParent(int truck) const {
  const Ref<SceneObject>& pickUp = PickUp[static_cast<size_t>(truck)];
  SceneObject* parent = pickUp ? pickUp->parent() : nullptr;
  if (!parent) Log::Error(std::string(kName) + ": a truck without its parent cannot be renewed.");
  return Ref<SceneObject>(parent);
}

Routine WinPickUp::PaketGrowAfterRenewal(int batch) {
  co_await Wait(3.5);
  for (int truck = 0; truck < 3; ++truck) {
    if (truck > 0) co_await Wait(0.3);
    // Renewing: gone at once, back at the lane's place, then growing in over 1 s.
    Ref<SceneObject> parent = TruckParent(truck);
    if (!parent) continue;
    Tween::Scale(parent.Get(), {0, 0, 0}, 0, Ease::Smooth);
    Tween::LocalMoveAxis(parent.Get(), Axis::X, kRenewX, 0, Ease::Smooth);
    co_await Wait(0.1);
    if (parent) Tween::Scale(parent.Get(), {1, 1, 0}, 1, Ease::Smooth);
  }
  co_await Wait(1);
  for (size_t i = 0; i < 3; ++i) {
    if (i > 0) co_await Wait(0.3);
    Staged::Grow(Paket[static_cast<size_t>(batch) * 3 + i], true, kName);
    if (!Staged::SuctionPlay(kName)) co_return;
  }
}

void WinPickUp::HidePakets(int batch) {
  for (size_t i = 0; i < 3; ++i)
    if (const Ref<SceneObject>& p = Paket[static_cast<size_t>(batch) * 3 + i]) p->SetActive(false);
}

void WinPickUp::AddPoints() {
  ++currentPoints;
  UpdatePoint();
  WinOrder = 2;
  Log::Info("Poin = " + std::to_string(currentPoints));
}

void WinPickUp::UpdatePoint() {
  switch (currentPoints) {
    case 3:
      StartRoutine(PaketGrowAfterRenewal(1));
      Staged::ColourStar("Star1", kName);
      WaitSystem::Wait(this, 2.5f, [this] { HidePakets(0); });
      break;
    case 6:
      StartRoutine(PaketGrowAfterRenewal(2));
      Staged::ColourStar("Star2", kName);
      WaitSystem::Wait(this, 2.5f, [this] { HidePakets(1); });
      break;
    case kLastPoint:
      Staged::ColourStar("Star3", kName);
      WaitSystem::Wait(this, 3, [this] { WinConfetti(); });
      WaitSystem::Wait(this, 5, [this] { ShowEgg(); });
      break;
    default: break;
  }
}

void WinPickUp::WinConfetti() { PlayCelebration(Win, kName); }
void WinPickUp::ShowEgg() { Staged::ShowEgg(PecahTelur, kName); }

Routine WinPickUp::BeforeWin(float seconds) {
  co_await Wait(seconds);
  WinConfetti();
}

}  // namespace Kinnoli
