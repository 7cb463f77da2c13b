// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/handlers/win_tractor.h"

#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "platform/core/log.h"

namespace Kinnoli {

using Staged::After;

// Ripens vegetables in batches as the count rises. The opening schedules the first batch and the
// honk only while the tractor is in its driving-in state; counts 3, 6, 9 and 12 then each give a
// star and the next batch, and 15 brings praise, the tractor's exit and the egg. Other counts add
// no steps but still pass through AfterRow, which sets the order for loaded vegetables.
std::vector<Staged::Step> WinTractor::Opening() {
  SceneObject* tractor = SceneObject::FindByName("Tractor");
  auto* anim = tractor ? tractor->Get<AnimationController>() : nullptr;
  if (!anim) {
    Log::Error("WinTractor: 'Tractor' with its animation controller not found; nothing ripens.");
    return {};
  }
  // A tractor that is not driving in brings no harvest.
  if (anim->state != "MoveInTractor") return {};
  return {After(4, [this] { BatchGrow(1); }), After(2, [this] { TractorHonk(); })};
}

std::vector<Staged::Step> WinTractor::Row(int count) {
  switch (count) {
    case 3:
    case 6:
    case 9:
    case 12: {
      // Count 6 completes batch 2, so star 2 is given and batch 3 ripens.
      const int next = count / kBatch + 1;
      return {After(count == 3 ? 1.0f : 2.0f, [this, next] { BatchGrow(next); }), Star(count / kBatch)};
    }
    case 15:
      return {Star(5), After(3, [this] { MoveTractor(); }), After(5, [this] { ShowEgg(); }),
              Staged::Now([this] { PlayPraise(); })};
    default:
      return {};
  }
}

void WinTractor::AfterRow(int count) {
  // Counts 1..3 give 1, 4..6 give 2, and 13 and 14 give 5; count 15 leaves that 5 in place.
  if (count < 15) WinOrder = count < 4 ? 1 : (count - 1) / kBatch + 1;
}

void WinTractor::TractorHonk() {
  if (auto* honk = Get<AudioSource>())
    honk->Play();
  else
    Log::Error("WinTractor: no honk on the handler's object.");
}

void WinTractor::Growing(const Ref<SceneObject>& vege) { BringIntoPlay(vege, "HarvestGrowing", 5, "a vegetable"); }

void WinTractor::BatchGrow(int b) {
  // Batch 2 covers Vege[3..5].
  for (int i = 0; i < kBatch; ++i) Growing(Vege[static_cast<size_t>((b - 1) * kBatch + i)]);
}

void WinTractor::MoveTractor() {
  SceneObject* tractor = SceneObject::FindByName("Tractor");
  if (auto* anim = tractor ? tractor->Get<AnimationController>() : nullptr)
    anim->SetTrigger("MoveTractorOut");
  else
    Log::Error("WinTractor: 'Tractor' not found; it cannot drive off.");
}

}  // namespace Kinnoli
