#include "minigames/handlers/win_cooking.h"

#include "app/wait_system.h"
#include "minigames/handlers/handler_core.h"
#include "minigames/handlers/staged_steps.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace Kinnoli {

namespace {
constexpr const char* kName = "WinCooking";
constexpr float kSinkDepth = 15;
}  // namespace

void WinCooking::OnBegin() {
  WaitSystem::Wait(this, 1, [this] { VegeGrows(0); });
}

Routine WinCooking::VegeGrow(int batch) {
  for (int i = 0; i < 3; ++i) {
    if (i > 0) co_await Wait(0.3);
    Staged::Grow(Vege[static_cast<size_t>(batch * 3 + i)], false, kName);
    if (!Staged::SuctionPlay(kName)) co_return;
  }
}

void WinCooking::VegeDrow(int batch) {
  for (int i = 0; i < 3; ++i) Drowning(Vege[static_cast<size_t>(batch * 3 + i)]);
}

void WinCooking::Drowning(const Ref<SceneObject>& vege) {
  if (vege) Tween::LocalMoveAxis(vege.Get(), Axis::Y, transform().position().y - kSinkDepth, 2, Ease::Smooth);
}

void WinCooking::AddPoints() {
  ++currentPoints;
  UpdatePoint();
  UpdateOrder();
  Log::Info("Poin = " + std::to_string(currentPoints));
}

void WinCooking::UpdateOrder() {
  if (currentPoints < 13)
    WinOrder = 5;
  else if (currentPoints <= kLastPoint)
    WinOrder = 21;
}

void WinCooking::UpdatePoint() {
  switch (currentPoints) {
    case 3:
      WaitSystem::Wait(this, 1, [this] {
        VegeGrows(1);
        VegeDrow(0);
      });
      Staged::ColourStar("Star1", kName);
      break;
    case 6:
      WaitSystem::Wait(this, 2, [this] {
        VegeGrows(2);
        VegeDrow(1);
      });
      Staged::ColourStar("Star2", kName);
      break;
    case 9:
      WaitSystem::Wait(this, 2, [this] {
        VegeGrows(3);
        VegeDrow(2);
      });
      Staged::ColourStar("Star3", kName);
      break;
    case 12:
      // The fourth batch stays in the pot when the last one comes.
      WaitSystem::Wait(this, 2, [this] { VegeGrows(4); });
      Staged::ColourStar("Star4", kName);
      break;
    case kLastPoint:
      if (!Staged::ColourStar("Star5", kName)) return;
      WaitSystem::Wait(this, 3, [this] { WinConfetti(); });
      WaitSystem::Wait(this, 5, [this] { ShowEgg(); });
      break;
    default: break;
  }
}

void WinCooking::WinConfetti() { PlayCelebration(Win, kName); }
void WinCooking::ShowEgg() { Staged::ShowEgg(PecahTelur, kName); }

Routine WinCooking::BeforeWin(float seconds) {
  co_await Wait(seconds);
  WinConfetti();
}

void WinCooking::CloseBGM() {
  if (SceneObject* bgm = SceneObject::FindByName("BGM")) Destroy(bgm);
  if (SceneObject* self = SceneObject::FindByName("WinCooking")) Destroy(self);
}

}  // namespace Kinnoli
