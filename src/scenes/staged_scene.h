// SPDX-License-Identifier: GPL-3.0-or-later
// What every staged game scene holds besides its pieces: its win handler object with confetti, the egg
// and the way on after it, the row of progress stars, the pop and oo sounds, the close button.
#pragma once
#include <functional>
#include <string>

#include "minigames/handlers/staged_handler.h"
#include "platform/media/hint.h"
#include "scenes/builders.h"

namespace Kinnoli::Scenes {

struct StagedSceneLayout {
  int stars = 0;      ///< "Star1".."StarN", grey until won
  int nextFirst = 0;  ///< after the egg a scene of [nextFirst, nextLast] loads
  int nextLast = 0;
  bool confetti = true;    ///< false: the handler's Win stays unset
  Vec3 eggAt{0, 0.3f, 0};  ///< where the egg stands when shown
};

/// Fills `handlerObject` (already carrying `handler`) with the confetti and the egg, and adds the star
/// row, "Pop", "Oo" and the close button to the scene. The egg stays inactive until the handler shows it.
void AddStagedParts(SceneObject& handlerObject, StagedHandler& handler, const StagedSceneLayout& layout);

/// True when `a` and `b` differ by less than 0.01 on x and y: an object has arrived at its place.
inline bool AtPlace(Vec3 a, Vec3 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) < 1e-4f; }

/// A piece's drag hint for the autoplayer: done once `placed()` says so, offered only while `ready()`;
/// a drop within `reach` of the target on both axes counts (wrong tries land beyond it).
PlayHint& AddDragHint(SceneObject& piece, SceneObject& target, float reach, std::function<bool()> placed,
                      std::function<bool()> ready = {});

}  // namespace Kinnoli::Scenes
