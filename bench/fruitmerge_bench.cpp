// SPDX-License-Identifier: GPL-3.0-or-later
// The fruit game's physics: one step of a bowl of 150 fruits at rest and while shaken, and a whole game
// played by the autoplayer from the first drop to the game-over panel.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>

#include "run/autoplay.h"
#include "bench_world.h"
#include "fruitmerge/ui/game_over_ui.h"
#include "platform/core/physics.h"

using namespace Kinnoli;

namespace {

// Counts touches, so delivering them is part of the cost as in the game.
class Toucher : public Component {
 public:
  long long touches = 0;
  void OnContactStay(const Contact&) override { ++touches; }
};

// A wide kinematic bowl and 150 fruit-like bodies of mixed sizes, left 8 s to settle. Fruits of one size
// would merge, so these are bodies with the fruits' shape, material and drawing, and no merge rule.
struct FullBowl {
  BenchWorld world{3};
  SceneObject* bowl = nullptr;
  explicit FullBowl() {
    Engine& e = *world.engine;
    e.RegisterScene({-1, "Bowl", [] {}});
    e.BootNamed("Bowl");
    SceneObject& b = e.CreateObject("Bowl");
    b.Add<RigidBody>()->type = BodyType::Kinematic;
    auto wall = [&](Vec3 at, Vec2 size) {
      SceneObject& w = b.CreateChild("Wall");
      w.transform.localPosition = at;
      w.Add<BoxCollider>()->size = size;
    };
    wall({-5.15f, 4, 0}, {0.3f, 10});
    wall({5.15f, 4, 0}, {0.3f, 10});
    wall({0, -1.15f, 0}, {10.6f, 0.3f});
    bowl = &b;
    for (int i = 0; i < 150; ++i) {
      SceneObject& f = e.CreateObject("Fruit");
      float r = 0.22f + 0.05f * static_cast<float>(i % 6);
      f.transform.localPosition = {-4.5f + 0.9f * static_cast<float>(i % 11), 0.5f + 0.9f * static_cast<float>(i / 11), 0};
      f.Add<RigidBody>();
      auto* c = f.Add<CircleCollider>();
      c->radius = r;
      c->friction = 0.35f;
      c->bounce = 0.08f;
      f.Add<Sprite>()->SetSprite(MakeSprite("🍒", {2 * r, 2 * r}));
      f.Add<Toucher>();
    }
    e.RunUntil(8, kFrame);
  }
};

void BM_PhysicsStepFullBowlAtRest(benchmark::State& state) {
  FullBowl b;
  PhysicsWorld& physics = b.world.engine->physics();
  for (auto _ : state) {
    physics.Step(Physics::kFixedStep);
    physics.Deliver();
  }
  state.counters["bodies"] = Physics::bodyCount();
  int awake = 0, inBowl = 0;
  for (RigidBody* r : SceneObject::FindAll<RigidBody>()) {
    awake += r->awake() ? 1 : 0;
    inBowl += r->transform().position().y > -1 ? 1 : 0;
  }
  state.counters["awake"] = awake;
  state.counters["in_bowl"] = inBowl;
}
BENCHMARK(BM_PhysicsStepFullBowlAtRest)->Unit(benchmark::kMicrosecond);

// The same bowl in Box2D alone, as a program without our layer would build it: one kinematic body with the
// three wall boxes, 150 circle bodies of the same sizes, materials and places, settled the same 8 s. A
// contact listener counts beginnings and ends, and each step walks the touching contacts as the game's
// per-step touches do. The ratio of the two at-rest figures is what our physics layer costs.
struct PlainBowl : public b2ContactListener {
  b2World world{b2Vec2(0, -9.81f)};
  b2Body* bowl = nullptr;
  long long events = 0, touches = 0;
  void BeginContact(b2Contact*) override { ++events; }
  void EndContact(b2Contact*) override { ++events; }
  PlainBowl() {
    world.SetContactListener(this);
    b2BodyDef bowlDef;
    bowlDef.type = b2_kinematicBody;
    bowl = world.CreateBody(&bowlDef);
    auto wall = [&](b2Vec2 at, b2Vec2 size) {
      b2PolygonShape box;
      box.SetAsBox(size.x / 2, size.y / 2, at, 0);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.density = 1;
      fd.friction = 0.4f;
      bowl->CreateFixture(&fd);
    };
    wall({-5.15f, 4}, {0.3f, 10});
    wall({5.15f, 4}, {0.3f, 10});
    wall({0, -1.15f}, {10.6f, 0.3f});
    for (int i = 0; i < 150; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.angularDamping = 0.05f;
      def.position.Set(-4.5f + 0.9f * static_cast<float>(i % 11), 0.5f + 0.9f * static_cast<float>(i / 11));
      b2Body* body = world.CreateBody(&def);
      b2CircleShape circle;
      circle.m_radius = 0.22f + 0.05f * static_cast<float>(i % 6);
      b2FixtureDef fd;
      fd.shape = &circle;
      fd.density = 1;
      fd.friction = 0.35f;
      fd.restitution = 0.08f;
      body->CreateFixture(&fd);
    }
    for (int i = 0; i < 400; ++i) Step();
  }
  ~PlainBowl() override { world.SetContactListener(nullptr); }
  void Step() {
    world.Step(Physics::kFixedStep, 8, 3);
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) touches += c->IsTouching() ? 1 : 0;
  }
};

void BM_PlainBox2DFullBowlAtRest(benchmark::State& state) {
  auto b = std::make_unique<PlainBowl>();
  for (auto _ : state) b->Step();
  int awake = 0;
  for (b2Body* body = b->world.GetBodyList(); body; body = body->GetNext()) awake += body->IsAwake() ? 1 : 0;
  state.counters["bodies"] = b->world.GetBodyCount();
  state.counters["awake"] = awake;
}
BENCHMARK(BM_PlainBox2DFullBowlAtRest)->Unit(benchmark::kMicrosecond);

void BM_PlainBox2DFullBowlShaken(benchmark::State& state) {
  auto b = std::make_unique<PlainBowl>();
  int step = 0;
  for (auto _ : state) {
    const float to = 0.5f * std::sin(static_cast<float>(step++) * 0.3f);
    b->bowl->SetLinearVelocity({(to - b->bowl->GetPosition().x) / Physics::kFixedStep, 0});
    b->bowl->SetAwake(true);
    b->Step();
    b->bowl->SetLinearVelocity({0, 0});
  }
}
BENCHMARK(BM_PlainBox2DFullBowlShaken)->Unit(benchmark::kMicrosecond);

// Every fruit awake: the bowl swings as the shake aid moves it.
void BM_PhysicsStepFullBowlShaken(benchmark::State& state) {
  FullBowl b;
  PhysicsWorld& physics = b.world.engine->physics();
  auto* body = b.bowl->Get<RigidBody>();
  int step = 0;
  for (auto _ : state) {
    body->PhysicsMove({0.5f * std::sin(static_cast<float>(step++) * 0.3f), 0});
    physics.Step(Physics::kFixedStep);
    physics.Deliver();
  }
}
BENCHMARK(BM_PhysicsStepFullBowlShaken)->Unit(benchmark::kMicrosecond);

// From launch to the first game-over panel; the rate counts only the game seconds from the first drop.
void BM_FruitGameToGameOver(benchmark::State& state) {
  double gameSeconds = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    BenchWorld w(seed++);
    Engine& engine = *w.engine;
    Headless::Autoplayer player(engine, "PlayWatermelon");
    engine.AddFrameStartHook([&] { player.Step(); });
    engine.AddFrameEndHook([&] { w.analytics.AdvanceTo(engine.time()); });
    engine.Boot(0);
    while (engine.time() < 60 && engine.activeScene().name != "WatermelonGame") engine.Step(kFrame);
    const double start = engine.time();
    state.ResumeTiming();
    while (engine.time() < start + 1200 && !SceneObject::FindFirst<UI::GameOverScreen>()) engine.Step(kFrame);
    gameSeconds += engine.time() - start;
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s_per_game"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FruitGameToGameOver)->Unit(benchmark::kMillisecond);

}  // namespace
