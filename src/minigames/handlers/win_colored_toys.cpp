#include "minigames/handlers/win_colored_toys.h"

#include "app/wait_system.h"
#include "minigames/handlers/handler_core.h"
#include "minigames/handlers/staged_steps.h"
#include "platform/animation.h"
#include "platform/log.h"

namespace Kinnoli {

namespace {
constexpr const char* kName = "WinColoredToys";
}

void BoxIn(const Ref<SceneObject>& box, const char* handler) {
  auto* anim = box ? box->FindInChildren<AnimationController>() : nullptr;
  if (!anim) {
    Log::Error(std::string(handler) + ": a box without its animation cannot come in.");
    return;
  }
  anim->SetTrigger("BoxIn");
}

void WinColoredToys::OnBegin() {
  WaitSystem::Wait(this, 2, [this] { BoxMoveIn(); });
}

void WinColoredToys::BoxMoveIn() {
  WaitSystem::Wait(this, 0.5f, [this] { Box1In(); });
  WaitSystem::Wait(this, 0.8f, [this] { Box2In(); });
  WaitSystem::Wait(this, 1.1f, [this] { Box3In(); });
}

void WinColoredToys::Box1In() { BoxIn(Box1, kName); }
void WinColoredToys::Box2In() { BoxIn(Box2, kName); }
void WinColoredToys::Box3In() { BoxIn(Box3, kName); }

void WinColoredToys::AddPoints() {
  ++currentPoints;
  Log::Info("Poin = " + std::to_string(currentPoints));
  UpdatePoint();
}

void WinColoredToys::UpdatePoint() {
  if (currentPoints < 1 || currentPoints > kLastPoint) return;
  if (!Staged::ColourStar("Star" + std::to_string(currentPoints), kName)) return;
  if (currentPoints != kLastPoint) return;
  WaitSystem::Wait(this, 1, [this] { WinConfetti(); });
  WaitSystem::Wait(this, 2, [this] { ShowEgg(); });
}

void WinColoredToys::WinConfetti() { PlayCelebration(Win, kName); }
void WinColoredToys::ShowEgg() { Staged::ShowEgg(PecahTelur, kName); }

void WinColoredToys::MoveInHole(SceneObject* hole) {
  if (hole) hole->transform.localPosition.y += 7;
}
void WinColoredToys::MoveOutHole(SceneObject* hole) {
  if (hole) hole->transform.localPosition.y -= 7;
}

}  // namespace Kinnoli
