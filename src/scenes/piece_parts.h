// SPDX-License-Identifier: GPL-3.0-or-later
// What the scene builders give draggable pieces alike: the autoplayer's hint and the trail.
#pragma once
#include "platform/media/hint.h"
#include "platform/core/object.h"
#include "platform/core/render.h"

namespace Kinnoli {
class DraggablePiece;
}

namespace Kinnoli::Scenes {

/// The autoplayer's drag hint from `piece` onto `target`, done once `placed` is placed (or gone).
PlayHint& AddPlacingHint(SceneObject& piece, SceneObject& target, DraggablePiece& placed);

/// The trail a dragged piece leaves, drawn at `order` in `color`.
Trail& AddPieceTrail(SceneObject& piece, int order, Color color);

}  // namespace Kinnoli::Scenes
