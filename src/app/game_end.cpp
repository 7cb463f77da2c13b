// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/game_end.h"

#include <utility>

#include "platform/core/context.h"

namespace Kinnoli {
namespace {
// Who hears of this run's game overs.
struct GameEndListener {
  GameEnd::Listener listener;
};
GameEndListener& Listening() { return RunContext::Current().Get<GameEndListener>(); }
}  // namespace

bool GameEnd::Finished(float after) {
  if (!Listening().listener) return false;
  // A copy: the listener may replace itself while it runs.
  Listener listener = Listening().listener;
  return listener(after);
}

void GameEnd::SetListener(Listener listener) { Listening().listener = std::move(listener); }

}  // namespace Kinnoli
