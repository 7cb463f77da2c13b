// SPDX-License-Identifier: GPL-3.0-or-later
// The moment a game has ended for the child: its egg has given its sticker, or the fruit game is over.
// Games report it here and know nothing of who listens (the daily play-time limit does).
#pragma once
#include <functional>

namespace Kinnoli {

class GameEnd {
 public:
  /// Gets `after` (real seconds the game still wants on screen, such as a final score) and returns true
  /// when it takes over what comes next.
  using Listener = std::function<bool(float after)>;

  /// Reports that the game being played has ended. Returns true when the app takes the child elsewhere
  /// (bedtime): the caller then loads no next scene of its own. False when play goes on as usual, also
  /// when nobody listens.
  static bool Finished(float after = 0);
  /// One listener at a time; an empty one removes it.
  static void SetListener(Listener listener);
};

}  // namespace Kinnoli
