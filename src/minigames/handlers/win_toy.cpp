// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/handlers/win_toy.h"

#include "app/wait_system.h"
#include "platform/core/animation.h"
#include "platform/core/log.h"
#include "platform/core/render.h"

namespace Kinnoli {

using Staged::After;

// Brings six children on and off, one at a time. Each toy given makes its child jump and closes
// the bubble, then schedules that child's exit and the next one's entrance, or the finale after
// the sixth. Moving in creates the silhouette and raises the toy's place; moving out destroys the
// one and lowers the other, so the two calls belong together for each child.
std::vector<Staged::Step> WinToy::Opening() {
  return {After(2, [this] { KidsMoveIn(1); })};
}

std::vector<Staged::Step> WinToy::Row(int k) {
  if (k < 1 || k > kKids) return {};
  std::vector<Staged::Step> row{
      Star(k), Staged::Now([this, k] {
        if (auto* anim =
                Kid[static_cast<size_t>(k - 1)] ? Kid[static_cast<size_t>(k - 1)]->Get<AnimationController>() : nullptr)
          anim->SetTrigger("KidsJump");
        else
          Log::Error("WinToy: child " + std::to_string(k) + " has no animation controller of its own.");
      }),
      Staged::Now([this] { BubblePopOut(); })};
  if (k < kKids) {
    row.push_back(After(3, [this, k] { KidsMoveOut(k); }));
    // Must come after the exit at 3 s: the silhouette is found by name, so the old clone has to be
    // destroyed before the next is made, or the wrong one could be coloured or removed.
    row.push_back(After(4, [this, k] { KidsMoveIn(k + 1); }));
  } else {
    row.push_back(After(1, [this] { WinConfetti(); }));
    row.push_back(After(2, [this] { ShowEgg(); }));
    row.push_back(After(3, [this, k] { KidsMoveOut(k); }));
  }
  return row;
}

void WinToy::KidsMoveIn(int k) {
  const size_t i = static_cast<size_t>(k - 1);
  auto* anim = Kid[i] ? Kid[i]->Get<AnimationController>() : nullptr;
  if (!anim) {
    Log::Error("WinToy: child " + std::to_string(k) + " with its animation controller not found; it stays out.");
    return;
  }
  anim->SetTrigger("KidsMoveIn");
  // A toy given before the bubble opens has closed it already: it stays shut, never empty at the egg.
  WaitSystem::Wait(this, 2, [this, k] {
    // For child 3 a count of 2 opens the bubble, while a count of 3 means the toy has already been
    // given.
    if (currentPoints < k) BubblePopIn();
  });
  if (!BubbleSpeech) {
    Log::Error("WinToy: BubbleSpeech is not set; no silhouette.");
    return;
  }
  Instantiate(HoleImage[i], {}, BubbleSpeech.Get());
  // The copy carries the template's name with "(Clone)" added, so a template not called "image"
  // would not be found here.
  SceneObject* image = SceneObject::FindByName("image(Clone)");
  auto* sprite = image ? image->Get<Sprite>() : nullptr;
  if (!sprite) {
    Log::Error("WinToy: 'image(Clone)' not found; the silhouette stays uncoloured and the place stays down.");
    return;
  }
  // Opaque black hides the picture's colours and leaves only its shape.
  sprite->color = {0, 0, 0, 1};
  ShiftY(Hole[i], kHoleRise, "a toy's place");
}

void WinToy::KidsMoveOut(int k) {
  const size_t i = static_cast<size_t>(k - 1);
  auto* anim = Kid[i] ? Kid[i]->Get<AnimationController>() : nullptr;
  // Without a controller nothing below runs: the toy, the silhouette and the place stay as they
  // are too.
  if (!anim) {
    Log::Error("WinToy: child " + std::to_string(k) + " with its animation controller not found; it stays.");
    return;
  }
  anim->SetTrigger("KidsMoveOut");
  SetSpriteOrder(Kid[i], 7, "a child");
  Fire(Toy[i], "ToysMoveOut", "a toy");
  if (SceneObject* image = SceneObject::FindByName("image(Clone)")) Destroy(image);
  // Takes back the rise of 7 from KidsMoveIn.
  ShiftY(Hole[i], -kHoleRise, "a toy's place");
}

void WinToy::BubblePopIn() { Fire(BubbleSpeech, "BubblePopIn", "the speech bubble"); }
void WinToy::BubblePopOut() { Fire(BubbleSpeech, "BubblePopOut", "the speech bubble"); }

}  // namespace Kinnoli
