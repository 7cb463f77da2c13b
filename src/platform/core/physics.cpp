// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/core/context.h"
#include "platform/core/engine.h"

namespace Kinnoli {

// ---------------------------------------------------------------- layers

namespace {
// Keeps Box2D bodies and fixtures in step with scene objects and carries the touches Box2D finds
// back to components. Bodies and colliders register with the PhysicsWorld in OnCreate and leave in
// OnEnd; their Box2D counterparts are made later, inside Step. Step runs Sync (scene to Box2D),
// the solver, WriteBack (Box2D to transforms) and CollectStays, in that order. Contact callbacks
// just queue events, because Box2D locks its world while stepping; Deliver then passes them to
// components. The layer table, held by the current RunContext, supplies each fixture's filter
// bits.
struct LayerTable {
  std::array<std::string, PhysicsLayers::kMaxLayers> names;
  std::array<std::uint16_t, PhysicsLayers::kMaxLayers> masks{};
  LayerTable() { Defaults(true); }
  void Defaults(bool dropLayer) {
    names = {};
    masks.fill(0xFFFF);
    names[0] = "Default";
    if (dropLayer) {
      names[1] = "BeforeDrop";
      for (int i = 0; i < PhysicsLayers::kMaxLayers; ++i) {
        masks[1] = 0;
        // Clears bit 1 in each row while row 1 itself becomes 0, which keeps the matrix symmetric:
        // row 0 goes from 0xFFFF to 0xFFFD. Layer 1 does not even touch itself.
        masks[static_cast<size_t>(i)] &= static_cast<std::uint16_t>(~(1u << 1));
      }
    }
  }
};
LayerTable& Layers() { return RunContext::Current().Get<LayerTable>(); }
bool ValidLayer(int l) { return l >= 0 && l < PhysicsLayers::kMaxLayers; }
}  // namespace

int PhysicsLayers::NameToLayer(const std::string& name) {
  // Free slots hold empty names, so without this check an empty name would match the first free
  // slot.
  if (name.empty()) return -1;
  auto& t = Layers();
  for (int i = 0; i < kMaxLayers; ++i)
    if (t.names[static_cast<size_t>(i)] == name) return i;
  return -1;
}
std::string PhysicsLayers::LayerToName(int layer) { return ValidLayer(layer) ? Layers().names[static_cast<size_t>(layer)] : ""; }
// Defining a name twice gives the same index. A new name takes the lowest free slot: 2 after
// Reset, 1 after ResetWithoutDropLayer.
int PhysicsLayers::Define(const std::string& name) {
  if (int l = NameToLayer(name); l >= 0) return l;
  auto& t = Layers();
  for (int i = 0; i < kMaxLayers; ++i)
    if (t.names[static_cast<size_t>(i)].empty()) {
      t.names[static_cast<size_t>(i)] = name;
      return i;
    }
  return -1;
}
void PhysicsLayers::SetCollides(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  auto& m = Layers().masks;
  // Sets or clears bit y in row x. It is called for both orders because Box2D's default filter
  // lets two fixtures touch only if each one's mask accepts the other's category.
  auto set = [&](int x, int y) {
    if (collide) m[static_cast<size_t>(x)] = static_cast<std::uint16_t>(m[static_cast<size_t>(x)] | (1u << y));
    else m[static_cast<size_t>(x)] = static_cast<std::uint16_t>(m[static_cast<size_t>(x)] & ~(1u << y));
  };
  set(a, b);
  set(b, a);
}
bool PhysicsLayers::Collides(int a, int b) {
  return ValidLayer(a) && ValidLayer(b) && (Layers().masks[static_cast<size_t>(a)] & (1u << b)) != 0;
}
void PhysicsLayers::Reset() { Layers().Defaults(true); }
void PhysicsLayers::ResetWithoutDropLayer() { Layers().Defaults(false); }

// ---------------------------------------------------------------- shapes and bodies

struct PhysicsBody {
  // Owned by the b2World, so it is released through DestroyBody and not deleted here.
  b2Body* body = nullptr;
  // The type Box2D was last given; Sync compares it with RigidBody::type to notice a change.
  BodyType type = BodyType::Dynamic;
  Vec3 lastPosition{};  // where the last step left the transform
  float lastRotation = 0;
  Vec3 fromPosition{};  // where the last step began
  float fromRotation = 0;
};

// The fixture's user data holds this struct's address, so it must stay in place for as long as the
// fixture exists.
struct PhysicsShape {
  b2Fixture* fixture = nullptr;
  b2Body* body = nullptr;
  bool ownsBody = false;  // a static body made for a collider without a RigidBody
  // The layer the fixture's filter was built from; Sync rebuilds the filter when the object's
  // layer differs.
  int layer = 0;
  // Used with ownsBody: where the static body was last put.
  Vec3 lastPosition{};
  // Queued events copy this reference, so they can find out at delivery that the collider is gone.
  Ref<Collider> self;
};

namespace {
b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}
constexpr float kRadToDeg = 57.29578f;
// Compares x and y only: a change of z does not count as moving the body.
bool Moved(Vec3 a, Vec3 b) { return std::fabs(a.x - b.x) > 1e-5f || std::fabs(a.y - b.y) > 1e-5f; }
PhysicsWorld* World(const Component& c) { return &c.engine().physics(); }
// An invalid layer is treated as layer 0. Layer 3 gives category 1 << 3 = 8. The mask is a copy of
// the table row, taken when a shape is made or its object changes layer.
b2Filter FilterFor(int layer) {
  b2Filter f;
  int l = ValidLayer(layer) ? layer : 0;
  f.categoryBits = static_cast<std::uint16_t>(1u << l);
  f.maskBits = Layers().masks[static_cast<size_t>(l)];
  return f;
}
}  // namespace

Bounds CircleCollider::bounds() const {
  Vec3 s = transform().worldScale();
  // Must match the radius in MakeShape, which also takes the larger absolute scale: radius 0.5 at
  // scale (2, -3) gives 1.5.
  float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
  Vec3 c = transform().LocalToWorld({offset.x, offset.y, 0});
  return {c, {2 * r, 2 * r, 0}};
}

RigidBody* Collider::attachedBody() const {
  PhysicsWorld* w = World(*this);
  // A cached null is an answer too: a collider with no body above it is not searched for again
  // until the generation changes.
  if (w && bodyGeneration_ == w->structureGeneration()) return body_;
  RigidBody* found = nullptr;
  // Walks from the collider's own object towards the root and stops at the nearest body, so a
  // child with its own body keeps its colliders from the parent's body.
  for (SceneObject* o = &owner(); o && !found; o = o->parent()) found = o->Get<RigidBody>();
  if (w) {
    body_ = found;
    bodyGeneration_ = w->structureGeneration();
  }
  return found;
}
void Collider::OnCreate() { World(*this)->Add(this); }
void Collider::OnEnd() { World(*this)->Remove(this); }

void RigidBody::OnCreate() { World(*this)->Add(this); }
void RigidBody::OnEnd() { World(*this)->Remove(this); }
Vec2 RigidBody::velocity() const {
  // While a Box2D body exists it holds the true velocity; velocity_ is what was last set from
  // code.
  if (body_) {
    b2Vec2 v = body_->body->GetLinearVelocity();
    return {v.x, v.y};
  }
  return velocity_;
}
void RigidBody::SetVelocity(Vec2 v) {
  // Stored even when a body exists, since MakeBody starts from it: a body disabled and enabled
  // again begins with the last value set, not the speed it had.
  velocity_ = v;
  if (body_) body_->body->SetLinearVelocity({v.x, v.y});
}
float RigidBody::angularVelocity() const {
  return body_ ? body_->body->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}
void RigidBody::SetAngularVelocity(float d) {
  angularVelocity_ = d;
  if (body_) body_->body->SetAngularVelocity(d * kDegToRad);
}
// Takes effect in the next Sync, which hands the type to Box2D.
void RigidBody::SetType(BodyType t) { type = t; }
// Just records the target. Sync turns it into a velocity for one step, so of several calls before
// a step the last one counts.
void RigidBody::PhysicsMove(Vec2 world) {
  hasMove_ = true;
  moveTarget_ = world;
}
bool RigidBody::awake() const { return body_ && body_->body->IsAwake(); }
void RigidBody::DrawOffset(float blend, Vec2& offset, float& turnDegrees) const {
  offset = {};
  turnDegrees = 0;
  if (!body_) return;
  const PhysicsBody& pb = *body_;
  const Transform& t = transform();
  const Vec3 now = t.position();
  if (Moved(now, pb.lastPosition) || std::fabs(t.rotation() - pb.lastRotation) > 1e-4f) return;
  // The transform already shows the end of the step, so the offset points backwards. From x = 1 to
  // x = 2 with blend 0.25, back is 0.75 and the offset -0.75, which draws the body at 1.25.
  const float back = 1 - std::clamp(blend, 0.0f, 1.0f);
  offset = {(pb.fromPosition.x - pb.lastPosition.x) * back, (pb.fromPosition.y - pb.lastPosition.y) * back};
  turnDegrees = (pb.fromRotation - pb.lastRotation) * back;
}

// ---------------------------------------------------------------- world

struct PhysicsWorld::Impl : public b2ContactListener {
  // Begin and End are for solid pairs, Enter and Exit for pairs in which at least one fixture is a
  // sensor.
  enum class Kind { Begin, End, Enter, Exit };
  struct Event {
    Kind kind;
    Ref<Collider> a, b;
  };
  b2World world{b2Vec2(0, -9.81f)};
  std::vector<RigidBody*> bodies;
  std::vector<Collider*> colliders;
  std::vector<Event> events;
  // Resting touches of the last step, by plain pointer: they are delivered right after it, before any
  // collider can go (Remove takes a departing one out); `delivering` keeps its buffer from step to step.
  std::vector<std::pair<Collider*, Collider*>> stays, delivering;

  PhysicsWorld* owner = nullptr;

  explicit Impl(PhysicsWorld* w) : owner(w) { world.SetContactListener(this); }
  // Members are destroyed in reverse order, so the event queue goes before the Box2D world. With
  // the listener detached, tearing down the world cannot call into it.
  ~Impl() override { world.SetContactListener(nullptr); }

  static PhysicsShape* ShapeOf(b2Fixture* f) { return reinterpret_cast<PhysicsShape*>(f->GetUserData().pointer); }
  // Runs during the solver step, and also when DropShape destroys a touching fixture, so an End or
  // Exit can be queued outside the step.
  void Queue(b2Contact* c, bool begin) {
    PhysicsShape* a = ShapeOf(c->GetFixtureA());
    PhysicsShape* b = ShapeOf(c->GetFixtureB());
    if (!a || !b) return;
    bool sensor = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    Kind k = sensor ? (begin ? Kind::Enter : Kind::Exit) : (begin ? Kind::Begin : Kind::End);
    events.push_back({k, a->self, b->self});
  }
  void BeginContact(b2Contact* c) override { Queue(c, true); }
  void EndContact(b2Contact* c) override { Queue(c, false); }

  void DropShape(Collider& c) {
    if (!c.shape_) return;
    PhysicsShape& s = *c.shape_;
    if (s.ownsBody) world.DestroyBody(s.body);  // takes the fixture with it
    else if (s.fixture) s.body->DestroyFixture(s.fixture);
    // Must come last: destroying the fixture can call EndContact, and Queue then still reads this
    // shape through the fixture's user data.
    c.shape_.reset();
  }

  void DropBody(RigidBody& rb) {
    if (!rb.body_) return;
    b2Body* b = rb.body_->body;
    // Shapes on it first, so every touch they end is reported while their collider is known.
    for (Collider* c : colliders)
      if (c->shape_ && c->shape_->body == b) DropShape(*c);
    world.DestroyBody(b);
    rb.body_.reset();
  }

  void MakeBody(RigidBody& rb) {
    Transform& t = rb.transform();
    Vec3 p = t.position();
    b2BodyDef def;
    def.type = ToB2(rb.type);
    def.position.Set(p.x, p.y);
    def.angle = t.rotation() * kDegToRad;
    def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
    def.angularVelocity = rb.angularVelocity_ * kDegToRad;
    def.gravityScale = rb.gravityScale;
    def.linearDamping = rb.linearDamping;
    def.angularDamping = rb.angularDamping;
    auto pb = std::make_shared<PhysicsBody>();
    pb->body = world.CreateBody(&def);
    pb->type = rb.type;
    // Recording the starting pose keeps Sync from taking the new body for one that code has moved.
    pb->lastPosition = p;
    pb->lastRotation = t.rotation();
    rb.body_ = std::move(pb);
  }

  bool Participates(Collider& c, RigidBody* rb) const {
    if (!c.enabledInTree()) return false;
    if (!rb && !c.isArea && dynamic_cast<BoxCollider*>(&c)) return false;  // a plain hit area
    // Relies on Sync handling bodies before colliders, so that body_ already reflects whether the
    // body is enabled.
    return !rb || rb->body_;  // a body switched off takes its colliders out
  }

  void MakeShape(Collider& c, RigidBody* rb) {
    auto s = std::make_shared<PhysicsShape>();
    Transform& t = c.transform();
    Vec3 s3 = t.worldScale();
    b2Body* body;
    Vec2 local = c.offset;
    Vec2 scale{std::fabs(s3.x), std::fabs(s3.y)};
    if (rb) {
      body = rb->body_->body;
      Vec3 at = rb->transform().WorldToLocal(t.LocalToWorld({c.offset.x, c.offset.y, 0}));
      Vec3 rs = rb->transform().worldScale();
      // Box2D bodies have no scale, so the body object's scale is multiplied back in: a local x of
      // 0.5 under scale 2 lies 1 unit from the body's origin.
      local = {at.x * std::fabs(rs.x), at.y * std::fabs(rs.y)};
    } else {
      b2BodyDef def;
      def.type = b2_staticBody;
      Vec3 p = t.position();
      def.position.Set(p.x, p.y);
      body = world.CreateBody(&def);
      s->ownsBody = true;
      s->lastPosition = p;
      local = {c.offset.x * scale.x, c.offset.y * scale.y};
    }
    b2FixtureDef fd;
    // Both shapes can live on the stack because CreateFixture clones the one it is given.
    b2CircleShape circle;
    b2PolygonShape box;
    if (auto* cc = dynamic_cast<CircleCollider*>(&c)) {
      // The small minimum keeps a zero radius or scale from giving Box2D a degenerate shape; the
      // box below has the same floor.
      circle.m_radius = std::max(0.001f, cc->radius * std::max(scale.x, scale.y));
      circle.m_p.Set(local.x, local.y);
      fd.shape = &circle;
    } else if (auto* bc = dynamic_cast<BoxCollider*>(&c)) {
      // SetAsBox takes half extents: a width of 3 at scale 2 is passed as 3.
      box.SetAsBox(std::max(0.001f, bc->size.x * scale.x / 2), std::max(0.001f, bc->size.y * scale.y / 2),
                   b2Vec2(local.x, local.y), 0);
      fd.shape = &box;
    } else {
      // A collider of another type gets no shape. The static body made above must go, or one more
      // would stay in the world after each Sync.
      if (s->ownsBody) world.DestroyBody(body);
      return;
    }
    fd.density = c.density;
    fd.friction = c.friction;
    fd.restitution = c.bounce;
    fd.isSensor = c.isArea;
    s->layer = c.owner().layer;
    fd.filter = FilterFor(s->layer);
    fd.userData.pointer = reinterpret_cast<uintptr_t>(s.get());
    s->body = body;
    s->self = Ref<Collider>(&c);
    s->fixture = body->CreateFixture(&fd);
    // Moving the shared pointer leaves the struct where it is, so the address in the user data
    // stays valid.
    c.shape_ = std::move(s);
  }

  // Bodies come first, since the collider pass asks whether a body exists and attaches fixtures to
  // it. dt must not be zero, as moves are divided by it.
  void Sync(float dt) {
    for (RigidBody* rb : bodies) {
      bool want = rb->enabledInTree();
      if (!want) {
        DropBody(*rb);
        continue;
      }
      if (!rb->body_) MakeBody(*rb);
      PhysicsBody& pb = *rb->body_;
      b2Body* b = pb.body;
      if (pb.type != rb->type) {
        b->SetType(ToB2(rb->type));
        pb.type = rb->type;
      }
      if (b->GetGravityScale() != rb->gravityScale) b->SetGravityScale(rb->gravityScale);
      Transform& t = rb->transform();
      Vec3 p = t.position();
      if (Moved(p, pb.lastPosition) || std::fabs(t.rotation() - pb.lastRotation) > 1e-4f) {
        b->SetTransform({p.x, p.y}, t.rotation() * kDegToRad);
        // SetTransform does not wake a sleeping body, which would otherwise hang where it was put.
        b->SetAwake(true);
      }
      // The step starts here (a teleport included: drawing never slides a body across one).
      pb.fromPosition = p;
      pb.fromRotation = t.rotation();
      if (rb->hasMove_) {
        b2Vec2 at = b->GetPosition();
        // The speed that covers the distance in one step: 0.1 units in 0.02 s is 5 units per
        // second. It is measured from the Box2D position, after any teleport above.
        b->SetLinearVelocity({(rb->moveTarget_.x - at.x) / dt, (rb->moveTarget_.y - at.y) / dt});
        b->SetAwake(true);
      }
    }
    const std::uint64_t generation = owner->structureGeneration();
    for (Collider* c : colliders) {
      // Uses the cached body directly while its generation is current, and searches the parents
      // otherwise.
      RigidBody* rb = c->bodyGeneration_ == generation ? c->body_ : c->attachedBody();
      bool want = Participates(*c, rb);
      if (c->shape_) {
        PhysicsShape& s = *c->shape_;
        b2Body* expected = rb && rb->body_ ? rb->body_->body : nullptr;
        // A shape on its own static body is wrong once a live body is found above it; a shape on a
        // shared body is wrong when that body is no longer the one found. Either is dropped and,
        // if still wanted, remade in this pass.
        bool wrongBody = s.ownsBody ? expected != nullptr : s.body != expected;
        if (!want || wrongBody) DropShape(*c);
      }
      if (want && !c->shape_) MakeShape(*c, rb);
      if (!c->shape_) continue;
      // Fetched again because the shape seen above may have been dropped and replaced.
      PhysicsShape& s = *c->shape_;
      if (s.layer != c->owner().layer) {
        s.layer = c->owner().layer;
        s.fixture->SetFilterData(FilterFor(s.layer));
      }
      if (s.ownsBody) {
        Vec3 p = c->transform().position();
        if (Moved(p, s.lastPosition)) {
          s.body->SetTransform({p.x, p.y}, 0);
          s.lastPosition = p;
        }
      }
    }
  }

  /// Returns whether any body is awake after the step.
  bool WriteBack() {
    bool anyAwake = false;
    for (RigidBody* rb : bodies) {
      if (!rb->body_) continue;
      PhysicsBody& pb = *rb->body_;
      b2Body* b = pb.body;
      // Comes before the sleep check so that a move lasts one step even if the body is static or
      // asleep.
      if (rb->hasMove_) {
        rb->hasMove_ = false;
        b->SetLinearVelocity({0, 0});
      }
      if (pb.type == BodyType::Static || !b->IsAwake()) continue;
      anyAwake = true;
      Transform& t = rb->transform();
      b2Vec2 p = b->GetPosition();
      Vec3 old = t.position();
      t.SetPosition({p.x, p.y, old.z});
      float parentRot = t.parent() ? t.parent()->rotation() : 0;
      // Box2D's angle is a world angle, localRotation is relative to the parent: 90 degrees under
      // a parent turned by 30 is stored as 60.
      t.localRotation = b->GetAngle() * kRadToDeg - parentRot;
      // Read back from the transform, so rounding in the parent conversion is not mistaken for a
      // move by code at the next Sync.
      pb.lastPosition = t.position();
      pb.lastRotation = t.rotation();
    }
    return anyAwake;
  }

  // A touch between bodies that all sleep is not reported as staying: nothing about it changes until one
  // of them wakes, and a bowl at rest would otherwise cost a callback per touch every step.
  void CollectStays() {
    stays.clear();
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
      // Box2D keeps a contact while the bounding boxes overlap, which can be before the shapes
      // meet.
      if (!c->IsTouching()) continue;
      b2Fixture* fa = c->GetFixtureA();
      b2Fixture* fb = c->GetFixtureB();
      if (fa->IsSensor() || fb->IsSensor()) continue;
      if (!fa->GetBody()->IsAwake() && !fb->GetBody()->IsAwake()) continue;
      PhysicsShape* a = ShapeOf(fa);
      PhysicsShape* b = ShapeOf(fb);
      if (!a || !b) continue;
      Collider* ca = a->self.Get();
      Collider* cb = b->self.Get();
      if (ca && cb) stays.emplace_back(ca, cb);
    }
  }
};

namespace {
// Every enabled component of the collider's object, then of its body's object when that is another one.
template <class F>
void Notify(Collider& receiver, F f) {
  SceneObject* first = &receiver.owner();
  SceneObject* second = nullptr;
  if (RigidBody* rb = receiver.attachedBody(); rb && &rb->owner() != first) second = &rb->owner();
  for (SceneObject* o : {first, second}) {
    if (!o) continue;
    Ref<SceneObject> alive(o);
    // The size is read again on each pass because a callback may add or remove components, and the
    // loop ends if a callback destroys the object.
    for (size_t i = 0; alive && i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      if (c->enabled && c->created()) f(*c);
    }
  }
}
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {}
// Defined here because unique_ptr needs the complete Impl type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(RigidBody* b) {
  // Makes the bodies cached by colliders stale, so each collider looks for its body again.
  ++generation_;
  if (std::find(impl_->bodies.begin(), impl_->bodies.end(), b) == impl_->bodies.end()) impl_->bodies.push_back(b);
}
void PhysicsWorld::Remove(RigidBody* b) {
  ++generation_;
  impl_->DropBody(*b);
  std::erase(impl_->bodies, b);
}
void PhysicsWorld::Add(Collider* c) {
  if (std::find(impl_->colliders.begin(), impl_->colliders.end(), c) == impl_->colliders.end())
    impl_->colliders.push_back(c);
}
void PhysicsWorld::Remove(Collider* c) {
  // May queue an End or Exit, so the other collider hears of it at the next Deliver.
  impl_->DropShape(*c);
  std::erase(impl_->colliders, c);
  // Resting touches are kept by plain pointer from a step to its delivery; never past the collider.
  std::erase_if(impl_->stays, [c](const auto& s) { return s.first == c || s.second == c; });
}

void PhysicsWorld::HierarchyChanged() { ++generation_; }

void PhysicsWorld::Step(float dt) {
  impl_->Sync(dt);
  // 8 velocity and 3 position iterations.
  impl_->world.Step(dt, 8, 3);
  // With every body asleep no touch can be staying (see CollectStays): the contacts need no walk.
  if (impl_->WriteBack()) impl_->CollectStays();
  else impl_->stays.clear();
}

void PhysicsWorld::Deliver() {
  // Taken out first because callbacks can destroy colliders and so queue new events; those wait
  // for the next Deliver.
  auto events = std::move(impl_->events);
  impl_->events.clear();
  // Swapping the buffers keeps their capacity, so a steady number of touches needs no new
  // allocation each step.
  std::swap(impl_->delivering, impl_->stays);
  impl_->stays.clear();
  const auto& stays = impl_->delivering;
  using Kind = Impl::Kind;
  // Tells both sides, each with its own collider first and the other one second.
  auto both = [](Collider* a, Collider* b, auto f) {
    Notify(*a, [&](Component& c) { f(c, a, b); });
    Notify(*b, [&](Component& c) { f(c, b, a); });
  };
  for (auto& e : events) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a && !b) continue;
    if (!a || !b) {
      // One side was destroyed: the survivor still hears that the touch or the overlap is over.
      Collider* alive = a ? a : b;
      // A Begin or Enter whose partner is already gone is dropped; only endings are passed on,
      // with null for the missing side.
      if (e.kind == Kind::End) Notify(*alive, [&](Component& c) { c.OnContactEnd({alive, nullptr}); });
      else if (e.kind == Kind::Exit) Notify(*alive, [](Component& c) { c.OnAreaExit(nullptr); });
      continue;
    }
    switch (e.kind) {
      case Kind::Begin: both(a, b, [](Component& c, Collider* own, Collider* other) { c.OnContactBegin({own, other}); }); break;
      case Kind::End: both(a, b, [](Component& c, Collider* own, Collider* other) { c.OnContactEnd({own, other}); }); break;
      case Kind::Enter: both(a, b, [](Component& c, Collider*, Collider* other) { c.OnAreaEnter(*other); }); break;
      case Kind::Exit: both(a, b, [](Component& c, Collider*, Collider* other) { c.OnAreaExit(other); }); break;
    }
  }
  for (size_t i = 0; i < stays.size(); ++i) {
    auto [a, b] = stays[i];
    both(a, b, [](Component& c, Collider* own, Collider* other) { c.OnContactStay({own, other}); });
  }
}

Vec2 PhysicsWorld::gravity() const {
  b2Vec2 g = impl_->world.GetGravity();
  return {g.x, g.y};
}
void PhysicsWorld::SetGravity(Vec2 g) { impl_->world.SetGravity({g.x, g.y}); }
int PhysicsWorld::bodyCount() const { return impl_->world.GetBodyCount(); }

Vec2 Physics::gravity() { return RunContext::Current().RunningEngine().physics().gravity(); }
void Physics::SetGravity(Vec2 g) { RunContext::Current().RunningEngine().physics().SetGravity(g); }
int Physics::bodyCount() { return RunContext::Current().RunningEngine().physics().bodyCount(); }

}  // namespace Kinnoli
