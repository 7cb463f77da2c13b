#include "minigames/handlers/win_number.h"

#include "app/wait_system.h"
#include "minigames/handlers/handler_core.h"
#include "minigames/handlers/staged_steps.h"
#include "minigames/pieces/number_system.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace Kinnoli {

namespace {
constexpr const char* kName = "WinNumber";
// Pause after each part grows, before the next: the four spoken parts, the hole, the three cards.
constexpr double kPause[8] = {0.75, 0.75, 0.75, 1, 1, 0.2, 0.2, 0};
constexpr int kSpokenParts = 4;
}  // namespace

void WinNumber::OnBegin() {
  WaitSystem::Wait(this, 1, [this] { Show(0); });
  for (const Ref<SceneObject>& sum : Sums) ScaleDownMathSymbol(sum);
  if (SceneObject* owl = Staged::FindForStep("Baby Owl", kName))
    Tween::LocalMoveAxis(owl, Axis::Y, -1.35f, 1, Ease::Smooth);
}

void WinNumber::ScaleDownMathSymbol(const Ref<SceneObject>& sum) {
  if (!sum) return;
  for (const char* part : kParts)
    if (SceneObject* o = sum->FindChild(part)) Tween::Scale(o, {0, 0, 0}, 0, Ease::Smooth);
}

void WinNumber::Show(int sum) {
  const Ref<SceneObject>& s = Sums[static_cast<size_t>(sum)];
  if (!s) {
    Log::Error(std::string(kName) + ": sum " + std::to_string(sum + 1) + " is not set.");
    return;
  }
  s->SetActive(true);
  StartRoutine(ScaleUpMathSymbol(s));
}

void WinNumber::Hide(int sum) {
  if (const Ref<SceneObject>& s = Sums[static_cast<size_t>(sum)]) s->SetActive(false);
}

Routine WinNumber::ScaleUpMathSymbol(Ref<SceneObject> sum) {
  for (int i = 0; i < 8; ++i) {
    SceneObject* part = sum ? sum->FindChild(kParts[i]) : nullptr;
    if (!part) {
      Log::Error(std::string(kName) + ": a sum has no part '" + kParts[i] + "'.");
      co_return;
    }
    Tween::Scale(part, {1, 1, 0}, 0.5f, Ease::Smooth);
    if (i < kSpokenParts)
      if (auto* sound = part->Get<NumberSound>()) sound->PlayNumberName();
    if (kPause[i] > 0) co_await Wait(kPause[i]);
  }
}

Routine WinNumber::ScaleZeroNumerator(Ref<SceneObject> sum) {
  co_await Wait(2);
  if (sum) Tween::Scale(sum.Get(), {0, 0, 0}, 0.25f, Ease::Smooth);
}

void WinNumber::AddPoints() {
  ++currentPoints;
  if (!UpdatePoint()) return;
  Log::Info("Poin = " + std::to_string(currentPoints));
}

bool WinNumber::UpdatePoint() {
  if (currentPoints < 1 || currentPoints > kLastPoint) return true;
  const int solved = currentPoints - 1;
  if (!Staged::ColourStar("Star" + std::to_string(currentPoints), kName)) return false;
  StartRoutine(ScaleZeroNumerator(Sums[static_cast<size_t>(solved)]));
  WaitSystem::Wait(this, 2.5f, [this, solved] { Hide(solved); });
  if (currentPoints < kLastPoint) {
    WaitSystem::Wait(this, 3.5f, [this, solved] { Show(solved + 1); });
  } else {
    WaitSystem::Wait(this, 3.5f, [this] { WinConfetti(); });
    WaitSystem::Wait(this, 4.5f, [this] { ShowEgg(); });
  }
  return true;
}

void WinNumber::WinConfetti() { PlayCelebration(Win, kName); }
void WinNumber::ShowEgg() { Staged::ShowEgg(PecahTelur, kName); }

}  // namespace Kinnoli
