// SPDX-License-Identifier: GPL-3.0-or-later
#include "minigames/handlers/win_colored_toys.h"

namespace Kinnoli {

using Staged::After;

std::vector<Staged::Step> WinColoredToys::Opening() {
  return {After(2, [this] { BoxMoveIn(); })};
}

// The boxes come in 2.5, 2.8 and 3.1 s after the scene starts.
void WinColoredToys::BoxMoveIn() {
  // The three delays count from this call, not from one another, so the boxes start 0.3 s apart.
  Stage({After(0.5f, [this] { Fire(Box1, "BoxIn", "Box1"); }), After(0.8f, [this] { Fire(Box2, "BoxIn", "Box2"); }),
         After(1.1f, [this] { Fire(Box3, "BoxIn", "Box3"); })});
}

std::vector<Staged::Step> WinColoredToys::Row(int count) {
  // A count outside 1 to 9 gets an empty row, so neither a star nor an ending follows.
  if (count < 1 || count > kLastPoint) return {};
  std::vector<Staged::Step> row{Star(count)};
  if (count == kLastPoint) {
    row.push_back(After(1, [this] { WinConfetti(); }));
    row.push_back(After(2, [this] { ShowEgg(); }));
  }
  return row;
}

}  // namespace Kinnoli
