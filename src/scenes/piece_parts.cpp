// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/piece_parts.h"

#include "minigames/pieces/draggable.h"

namespace Kinnoli::Scenes {

PlayHint& AddPlacingHint(SceneObject& piece, SceneObject& target, DraggablePiece& placed) {
  auto* hint = piece.Add<PlayHint>();
  hint->kind = PlayHint::Kind::Drag;
  hint->target = &target;
  // The Ref turns null when the piece is destroyed, so the hint then counts as done instead of
  // reading a dead object.
  hint->done = [p = Ref<DraggablePiece>(&placed)] { return !p || p->finish; };
  return *hint;
}

// Callers can tune the returned trail further.
Trail& AddPieceTrail(SceneObject& piece, int order, Color color) {
  auto* trail = piece.Add<Trail>();
  trail->sortingOrder = order;
  trail->color = color;
  return *trail;
}

}  // namespace Kinnoli::Scenes
