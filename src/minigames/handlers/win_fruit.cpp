// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/handlers/win_fruit.h"

#include "platform/core/log.h"
#include "platform/core/ui.h"

namespace Kinnoli {

using Staged::After;

// Turns the running count of placed fruits into timed steps. The opening grows the three waves and
// raises the first basket; each full five then earns a star and either swaps the baskets or, after
// the third, leads to the confetti and the egg. BasketShow and BasketGone work as a pair: they
// shift holes and bubble up and down by the same amount, so each must run once per basket, in that
// order.
std::vector<Staged::Step> WinFruit::Opening() {
  return {After(2, [this] { FruitGrow(1); }), Staged::Now([this] { BasketShow(1); }),
          After(1.5f, [this] { FruitGrow(2); }), After(3, [this] { FruitGrow(3); }),
          Staged::Now([this] { SetMarker(BFruit[0], true); })};
}

std::vector<Staged::Step> WinFruit::Row(int count) {
  // A count inside a basket, such as 7, adds no steps. The range check keeps b within 1..3, which
  // the array indexing further down relies on: count 10 gives b = 2.
  if (count < 1 || count > kBaskets * kPerBasket || count % kPerBasket != 0) return {};
  const int b = count / kPerBasket;
  std::vector<Staged::Step> row{Star(b)};
  if (b < kBaskets) {
    row.push_back(After(2, [this, b] { BasketGone(b); }));
    row.push_back(After(3, [this, b] { BasketShow(b + 1); }));
  } else {
    row.push_back(After(1, [this] { WinConfetti(); }));
    row.push_back(After(2, [this, b] { BasketGone(b); }));
    row.push_back(After(3, [this] { ShowEgg(); }));
  }
  return row;
}

// Count 5 gives 3 + 4 % 5 = 7 and count 6 starts over at 3. Past 15 the order stays as it was.
void WinFruit::AfterRow(int count) {
  if (count < 1)
    WinOrder = 3;
  else if (count <= kBaskets * kPerBasket)
    WinOrder = 3 + (count - 1) % kPerBasket;
}

void WinFruit::MoveInHole(const Ref<SceneObject>& hole) { ShiftY(hole, kHoleRise, "a hole"); }
void WinFruit::MoveOutHole(const Ref<SceneObject>& hole) { ShiftY(hole, -kHoleRise, "a hole"); }
void WinFruit::FruitMoveOut(const Ref<SceneObject>& fruit) { Fire(fruit, "GoneFruit", "a fruit"); }

void WinFruit::Growing(const Ref<SceneObject>& fruit) { BringIntoPlay(fruit, "FruitGrow", 2, "a fruit"); }

void WinFruit::FruitGrow(int w) {
  // Wave 1 grows fruits 1, 4, 7, 10, 13; wave 2 fruits 2, 5, 8, 11, 14; wave 3 fruits 3, 6, 9, 12, 15.
  for (int i = w; i <= kBaskets * kPerBasket; i += 3) Growing(At(Fruit, i));
  if (w == 1) Fire(Basket, "ShowingBasket", "the basket");
}

void WinFruit::BasketShow(int b) {
  // Holes are counted from one here: basket 2 covers 6..10, which At turns into Hole[5..9].
  for (int i = (b - 1) * kPerBasket + 1; i <= b * kPerBasket; ++i) MoveInHole(At(Hole, i));
  MoveInHole(FruitInBubble[static_cast<size_t>(b - 1)]);
  // Basket 1 is done here: FruitGrow(1) fires its trigger and Opening enables its marker. Going on
  // would also index BFruit with b - 2 = -1.
  if (b == 1) return;
  Fire(Basket, "ShowingBasket", "the basket");
  SetMarker(BFruit[static_cast<size_t>(b - 2)], false);
  SetMarker(BFruit[static_cast<size_t>(b - 1)], true);
}

void WinFruit::BasketGone(int b) {
  for (int i = (b - 1) * kPerBasket + 1; i <= b * kPerBasket; ++i) MoveOutHole(At(Hole, i));
  MoveOutHole(FruitInBubble[static_cast<size_t>(b - 1)]);
  Fire(Basket, "GoneBasket", "the basket");
  for (int i = (b - 1) * kPerBasket + 1; i <= b * kPerBasket; ++i) FruitMoveOut(At(Fruit, i));
  // For baskets 1 and 2 the next BasketShow switches the marker; after the last one no such call
  // follows, so it is done here.
  if (b < kBaskets) return;
  SetMarker(BFruit[static_cast<size_t>(b - 1)], false);
  SetMarker(ThumbUp, true);
}

void WinFruit::SetMarker(const Ref<SceneObject>& marker, bool on) {
  if (auto* image = marker ? marker->Get<Image>() : nullptr)
    image->enabled = on;
  else
    Log::Error("WinFruit: a basket marker image is missing.");
}

}  // namespace Kinnoli
