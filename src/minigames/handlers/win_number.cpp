// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/handlers/win_number.h"

#include "minigames/pieces/number_system.h"
#include "platform/core/log.h"
#include "platform/core/tween.h"

namespace Kinnoli {

namespace {
// Plays five sums in turn. The opening shrinks the parts of all sums to nothing and shows the
// first; showing a sum activates it and starts a routine that scales its eight parts up one by
// one, the first four spoken. Each point shrinks and hides the solved sum, then shows the next or,
// after the fifth, ends with confetti and the egg.
constexpr const char* kName = "WinNumber";
// Pause after each part grows, before the next: the four spoken parts, the hole, the three cards.
constexpr double kPause[8] = {0.75, 0.75, 0.75, 1, 1, 0.2, 0.2, 0};
constexpr int kSpokenParts = 4;
}  // namespace

using Staged::After;
using Staged::Now;

std::vector<Staged::Step> WinNumber::Opening() {
  return {After(1, [this] { Show(0); }), Now([this] {
            for (const Ref<SceneObject>& sum : Sums) ScaleDownMathSymbol(sum);
          }),
          Now([] {
            if (SceneObject* owl = SceneObject::FindByName("Baby Owl"))
              Tween::LocalMoveAxis(owl, Axis::Y, -1.35f, 1, Ease::Smooth);
            else
              Log::Error(std::string(kName) + ": 'Baby Owl' not found; it stays out of view.");
          })};
}

void WinNumber::ScaleDownMathSymbol(const Ref<SceneObject>& sum) {
  // An unset sum is passed over silently here; Show logs it when its turn comes.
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

// The sum is taken by value so that the routine holds its own Ref across the waits.
Routine WinNumber::ScaleUpMathSymbol(Ref<SceneObject> sum) {
  for (int i = 0; i < 8; ++i) {
    // The sum is tested again for each part, because it may be gone after a wait.
    SceneObject* part = sum ? sum->FindChild(kParts[i]) : nullptr;
    if (!part) {
      Log::Error(std::string(kName) + ": a sum has no part '" + kParts[i] + "'; the rest of it stays hidden.");
      co_return;
    }
    Tween::Scale(part, {1, 1, 0}, 0.5f, Ease::Smooth);
    if (i < kSpokenParts)
      if (auto* sound = part->Get<NumberSound>()) sound->PlayNumberName();
    // The pauses add up to 4.65 s, so "Correct" starts growing that long after the routine begins.
    // Its own pause of 0 ends the routine without a wait.
    if (kPause[i] > 0) co_await Wait(kPause[i]);
  }
}

Routine WinNumber::ScaleZeroNumerator(Ref<SceneObject> sum) {
  co_await Wait(2);
  // The shrink ends at 2 + 0.25 = 2.25 s, just before the 2.5 s step in Row hides the sum.
  if (sum) Tween::Scale(sum.Get(), {0, 0, 0}, 0.25f, Ease::Smooth);
}

std::vector<Staged::Step> WinNumber::Row(int count) {
  if (count < 1 || count > kLastPoint) return {};
  // Counts start at one and Sums at zero: count 2 means Sums[1] is solved and Sums[2] comes next.
  const int solved = count - 1;
  std::vector<Staged::Step> row{Star(count),
                                Now([this, solved] { StartRoutine(ScaleZeroNumerator(Sums[static_cast<size_t>(solved)])); }),
                                After(2.5f, [this, solved] { Hide(solved); })};
  if (count < kLastPoint) {
    row.push_back(After(3.5f, [this, solved] { Show(solved + 1); }));
  } else {
    row.push_back(After(3.5f, [this] { WinConfetti(); }));
    row.push_back(After(4.5f, [this] { ShowEgg(); }));
  }
  return row;
}

}  // namespace Kinnoli
