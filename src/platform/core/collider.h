// SPDX-License-Identifier: GPL-3.0-or-later
// The shape a scene object occupies: the base of box and circle colliders and what a contact reports.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/object.h"
#include "platform/core/render.h"

namespace Kinnoli {

class RigidBody;
struct PhysicsShape;

/// A shape on an object. Solid colliders push each other; a trigger area only reports overlaps.
/// Shape, offset and material are read when the collider joins the physics world (first physics step it is
/// enabled in an active object); disabling it takes it out (overlaps and touches end), enabling puts it back
/// (touches begin afresh).
class Collider : public Component {
 public:
  Vec2 offset{};          ///< local units from the object's position
  bool isArea = false;  ///< a trigger area: overlaps are reported, nothing is pushed
  float density = 1;       ///< mass per square world unit
  float friction = 0.4f;
  float bounce = 0;    ///< 0 = no bounce, 1 = keeps all its speed

  /// World-space box around the shape (scale and position; rotation ignored).
  virtual Bounds bounds() const = 0;
  /// The body this collider moves with: its own object's, else the nearest ancestor's, else none (static).
  RigidBody* attachedBody() const;

  void OnCreate() override;
  void OnEnd() override;

 private:
  friend class PhysicsWorld;
  std::shared_ptr<PhysicsShape> shape_;  // present while it is in the physics world
  // attachedBody() as last found, valid while no body came or went and nothing was re-parented since.
  mutable RigidBody* body_ = nullptr;
  mutable std::uint64_t bodyGeneration_ = 0;
};

/// One touch between two solid colliders, as the receiving side sees it.
struct Contact {
  Collider* collider = nullptr;  ///< the receiver's own collider
  Collider* other = nullptr;     ///< the collider it touches; none in the end of a touch with a destroyed one
  /// The other collider's object, or nullptr when it was destroyed.
  SceneObject* otherObject() const { return other ? &other->owner() : nullptr; }
};

}  // namespace Kinnoli
