// Steps the staged games' pieces share: the press offsets and lift, the direct follow, the standard
// wrong drop with its bounce back to white, and the snap onto a target.
#pragma once
#include "platform/object.h"

namespace Kinnoli::Piece {

/// Press offsets between the pointer and the piece's local position; lift tween to (scale, scale, 0).
void Lift(SceneObject& piece, float scale, float& startPosX, float& startPosY);
/// Direct follow: the local position tracks the pointer, z kept.
void Follow(SceneObject& piece, float startPosX, float startPosY);
/// Scale back to (1, 1, 0) over 0.2 s, smooth.
void ScaleBack(SceneObject& piece);
/// The standard wrong drop: "FalseShake", the return to `resetPosition` (white, 0.5 s bounce) after
/// 0.5 s of real time, the tint, "Oo" and the scale back. Hosted by `host`.
void WrongDrop(Component& host, Vec3 resetPosition);
/// The return alone: white, then local position to `resetPosition` over 0.5 s, bounce.
void BounceBack(SceneObject& piece, Vec3 resetPosition);
/// Snap: world position to `target`'s over `seconds`, smooth; "Pop"; `effect` moved there and played.
void SnapAndPop(SceneObject& piece, SceneObject& target, SceneObject* effect, float seconds);
/// The target's local z to 0 over 1 s, smooth.
void SettleTarget(SceneObject& target);
/// Sets the sprite (and, when >= 0 and present, the trail) sorting order.
void SetOrders(SceneObject& piece, int sprite, int trail = -1);

}  // namespace Kinnoli::Piece
