// SPDX-License-Identifier: GPL-3.0-or-later
// Steps of the handlers whose pieces grow into view with a suction sound (cooking, pick-up).
#pragma once
#include "platform/core/object.h"

namespace Kinnoli::Staged {

/// A piece grows into view: local scale to (1, 1, 0) in 0.2 s, smooth, and its box collider (its own,
/// else the first among its children) switched on; made active first when `activate`. Logged when unset.
void GrowPiece(const Ref<SceneObject>& piece, bool activate, const char* handler);
/// Plays the audio source of "Suction"; false, and logged, when it is missing.
bool PlaySuction(const char* handler);

}  // namespace Kinnoli::Staged
