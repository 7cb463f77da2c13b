// What every draggable piece shares: finding its parts, the pointer in world space, the shared values.
#pragma once
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/render.h"

namespace Kinnoli::Piece {

/// Sprite colour of a wrongly dropped piece.
inline constexpr Color kWrongTint{1, 0.506f, 0.506f, 1};

/// The pointer's world position through the main camera (the origin-centred default view without one).
Vec3 PointerWorld();

Sprite* SpriteOf(SceneObject& piece);
AnimationController* AnimatorOf(SceneObject& piece);
BoxCollider* ColliderOf(SceneObject& piece);
Trail* TrailOf(SceneObject& piece);  ///< on the piece object itself only

/// Plays the one-shot source of the object named `name` ("Pop", "Oo"), if it exists.
void PlayNamedSound(const char* name);

/// Both local axes within `tolerance`, inclusive.
bool WithinTolerance(const Transform& piece, const Transform& target, float tolerance);

}  // namespace Kinnoli::Piece
