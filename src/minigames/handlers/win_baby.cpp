// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/handlers/win_baby.h"

#include "app/closing_script.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace Kinnoli {

using Staged::After;

// Runs nine mother-and-baby pairs with up to three babies waiting. The opening brings babies 1 to
// 3 and mother 1; after that each count k sends pair k off and brings mother k + 1 and baby k + 3
// while there are any. The pair numbers start at 1 and the arrays at 0, so the movers take k from
// 1 to kPairs and do not check it.
std::vector<Staged::Step> WinBaby::Opening() {
  return {After(0, [this] { BabyIn(1); }), After(0.75f, [this] { BabyIn(2); }), After(1.75f, [this] { BabyIn(3); }),
          After(3, [this] { MomIn(1); })};
}

std::vector<Staged::Step> WinBaby::Row(int k) {
  if (k < 1 || k > kPairs) return {};
  std::vector<Staged::Step> row{After(2.5f, [this, k] { MomOut(k); })};
  // Count 1 brings baby 4 and count 6 brings baby 9; from 7 on no baby is left to come.
  if (k <= kPairs - 3) row.push_back(After(3.5f, [this, k] { BabyIn(k + 3); }));
  if (k < kPairs) {
    row.push_back(After(4, [this, k] { MomIn(k + 1); }));
    row.push_back(Star(k));
    return row;
  }
  row.push_back(After(4, [this] { WinConfetti(); }));
  // Runs at once although listed after delayed steps. Its place matters: a missing star keeps the
  // egg from being scheduled, but not the celebration above.
  row.push_back(Star(k));
  row.push_back(After(5, [this] { ShowEgg(); }));
  return row;
}

void WinBaby::MomIn(int k) { Fire(Mom[static_cast<size_t>(k - 1)], "JumpIn", "a mother"); }

void WinBaby::MomOut(int k) {
  Fire(Mom[static_cast<size_t>(k - 1)], "JumpOut", "a mother");
  Fire(Baby[static_cast<size_t>(k - 1)], "JumpOut", "a baby");
}

void WinBaby::BabyIn(int k) {
  const Ref<SceneObject>& baby = Baby[static_cast<size_t>(k - 1)];
  // Without an animation controller the baby does not come in, so its collider is left alone.
  if (!Fire(baby, "BabyJumpIn", "a baby")) return;
  // Its own collider, so the child can pick it up now.
  if (auto* col = baby->Get<BoxCollider>())
    col->enabled = true;
  else
    Log::Error("WinBaby: baby " + std::to_string(k) + " has no collider of its own; it cannot be picked up.");
}

void WinBaby::BackToMainMenu() { SceneLoader::Load(0); }
void WinBaby::ShowingMenuReturn() { SceneLoader::Load(1); }

void WinBaby::ShowingNextSceneTransition() {
  SceneObject* o = SceneObject::FindByName("SceneTransition");
  if (auto* t = o ? o->Get<NextSceneTransition>() : nullptr)
    t->LoadNextScene();
  else
    Log::Error("WinBaby: 'SceneTransition' not found; no next scene.");
}

}  // namespace Kinnoli
