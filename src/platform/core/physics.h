// SPDX-License-Identifier: GPL-3.0-or-later
// 2D rigid-body physics: bodies, circle colliders, named layers with a collision matrix, and the world the
// engine steps every 0.02 s. Box colliders and the Collider base live in input.h and collider.h.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/collider.h"
#include "platform/core/input.h"

namespace Kinnoli {

/// A circle of `radius` local units (times the object's larger x/y scale) around `offset`.
class CircleCollider : public Collider {
 public:
  float radius = 0.5f;
  Bounds bounds() const override;
};

enum class BodyType {
  Dynamic,    ///< falls, is pushed, pushes
  Kinematic,  ///< moved only by code; pushes dynamic bodies, is never pushed
  Static,     ///< never moves
};

struct PhysicsBody;

/// Makes its object a body of the physics world. Its colliders are the ones on the object and its children
/// (down to a child with a body of its own). The object's transform follows the body after every step;
/// setting the transform from code teleports the body there at the next step.
class RigidBody : public Component {
 public:
  BodyType type = BodyType::Dynamic;
  float gravityScale = 1;
  float linearDamping = 0;
  float angularDamping = 0.05f;

  /// World units per second. Settable at any time, also before the body joins the world.
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  /// Degrees per second, anticlockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  void SetType(BodyType t);
  /// A physics move: the body travels to `world` during the next step (kinematic bodies push what they
  /// touch on the way) and stops there.
  void PhysicsMove(Vec2 world);
  /// Whether the body is simulated now (false once it has come to rest and sleeps).
  bool awake() const;
  /// For drawing only: how far to shift and turn the body's object from its transform so that it shows
  /// `blend` (0..1) of the way from where the step before the last left it to where the last one did.
  /// Steps and frames run at different rates; without this a body would stand still on some frames. Zero
  /// when code has moved the body since the last step (it is drawn where it was put).
  void DrawOffset(float blend, Vec2& offset, float& turnDegrees) const;

  void OnCreate() override;
  void OnEnd() override;

 private:
  friend class PhysicsWorld;
  std::shared_ptr<PhysicsBody> body_;
  Vec2 velocity_{};
  float angularVelocity_ = 0;
  bool hasMove_ = false;
  Vec2 moveTarget_{};
};

/// Named physics layers (an object's `layer`) and which pairs of layers touch. Defaults: "Default" (0) and
/// "BeforeDrop" (1); "BeforeDrop" touches nothing, every other pair touches.
class PhysicsLayers {
 public:
  static constexpr int kMaxLayers = 16;
  /// The layer's index, or -1 when there is no layer of that name.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
  /// Defines (or finds) a layer by name; -1 when all 16 are taken.
  static int Define(const std::string& name);
  static void SetCollides(int a, int b, bool collide);
  static bool Collides(int a, int b);
  /// Back to the two default layers and their matrix (tests).
  static void Reset();
  /// Only "Default", every pair touching (tests of a project without the drop layer).
  static void ResetWithoutDropLayer();
};

/// World-wide settings and counters.
class Physics {
 public:
  static constexpr float kFixedStep = 0.02f;  ///< seconds per physics step
  static Vec2 gravity();
  static void SetGravity(Vec2 g);
  /// Bodies in the world now (tests, benchmarks).
  static int bodyCount();
};

/// The simulation behind RigidBody and the colliders. The engine owns one and steps it; game code does not
/// use it directly.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void Add(RigidBody* body);
  void Remove(RigidBody* body);
  void Add(Collider* collider);
  void Remove(Collider* collider);

  /// One step of `dt` seconds: brings bodies and shapes up to date with the scene (new, removed, enabled,
  /// disabled, moved by code, re-layered), simulates, writes positions back to the transforms.
  void Step(float dt);
  /// Delivers the touches and overlaps collected since the last delivery, in the order they happened.
  void Deliver();

  Vec2 gravity() const;
  void SetGravity(Vec2 g);
  int bodyCount() const;
  /// An object changed its parent: which body a collider moves with may have changed.
  void HierarchyChanged();
  /// Counts bodies coming and going and re-parenting; a collider's body found at one count holds until the next.
  std::uint64_t structureGeneration() const { return generation_; }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::uint64_t generation_ = 1;
};

}  // namespace Kinnoli
