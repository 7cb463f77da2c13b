// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/game_end.h"

#include <utility>

namespace Kinnoli {
namespace {
GameEnd::Listener g_listener;
}  // namespace

bool GameEnd::Finished(float after) {
  if (!g_listener) return false;
  // A copy: the listener may replace itself while it runs.
  Listener listener = g_listener;
  return listener(after);
}

void GameEnd::SetListener(Listener listener) { g_listener = std::move(listener); }

}  // namespace Kinnoli
