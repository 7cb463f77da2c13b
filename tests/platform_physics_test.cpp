// SPDX-License-Identifier: GPL-3.0-or-later
// The physics layer: touches and overlaps arrive after the step, layers filter, kinematic moves push,
// and the general tweens finish where they should.
#include <gtest/gtest.h>

#include "platform/core/physics.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// Records what reached its object, and may act on it.
class Listener : public Component {
 public:
  int begins = 0, ends = 0, enters = 0, exits = 0, stays = 0;
  int endsWithNone = 0, exitsWithNone = 0;  // the other side had been destroyed
  std::vector<double> endTimes;
  std::function<void(const Contact&)> onBegin;
  void OnContactBegin(const Contact& c) override {
    ++begins;
    if (onBegin) onBegin(c);
  }
  void OnContactEnd(const Contact& c) override {
    ++ends;
    endsWithNone += c.other ? 0 : 1;
    endTimes.push_back(Clock::gameTime());
  }
  void OnContactStay(const Contact&) override { ++stays; }
  void OnAreaEnter(Collider&) override { ++enters; }
  void OnAreaExit(Collider* other) override {
    ++exits;
    exitsWithNone += other ? 0 : 1;
    endTimes.push_back(Clock::gameTime());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PhysicsLayers::Reset();
    world.AddScene(0, "Lab", [] {});
    world.engine.Boot(0);
  }
  SceneObject& Ball(Vec3 at, float radius = 0.5f) {
    SceneObject& o = world.engine.CreateObject("Ball");
    o.transform.localPosition = at;
    o.Add<RigidBody>();
    o.Add<CircleCollider>()->radius = radius;
    return o;
  }
  /// A 4×4 trigger area at the origin, listened to.
  Listener& Zone() {
    SceneObject& o = world.engine.CreateObject("Zone");
    o.transform.localScale = {4, 4, 1};
    o.Add<BoxCollider>()->isArea = true;
    return *o.Add<Listener>();
  }
  SceneObject& Floor(float y) {
    SceneObject& o = world.engine.CreateObject("Floor");
    o.transform.localPosition = {0, y, 0};
    o.Add<RigidBody>()->type = BodyType::Static;
    o.Add<BoxCollider>()->size = {20, 1};
    return o;
  }
  World world;
};

TEST_F(PhysicsTest, ABallFallsLandsAndIsToldOnceAfterTheStep) {
  SceneObject& ball = Ball({0, 2, 0});
  Floor(-0.5f);
  auto* ear = ball.Add<Listener>();
  world.Run(2);
  EXPECT_NEAR(ball.transform.position().y, 0.5f, 0.05f);
  EXPECT_EQ(ear->begins, 1);
  EXPECT_GT(ear->stays, 10);
  // Asleep on the floor: the touch goes on, but is not reported again until the ball wakes.
  ASSERT_FALSE(ball.Get<RigidBody>()->awake());
  const int resting = ear->stays;
  world.Run(1);
  EXPECT_EQ(ear->stays, resting);
  ball.Get<RigidBody>()->PhysicsMove({0.5f, 0.5f});
  world.Run(0.1);
  EXPECT_GT(ear->stays, resting);
}

TEST_F(PhysicsTest, AContactCallbackMayDestroyAndCreateBodies) {
  SceneObject& ball = Ball({0, 1, 0});
  Floor(-0.5f);
  auto* ear = ball.Add<Listener>();
  int made = 0;
  Ref<SceneObject> second;
  ear->onBegin = [&](const Contact&) {
    Destroy(&ball);
    second = &Ball({3, 1, 0});
    ++made;
  };
  world.Run(1.5);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(Physics::bodyCount(), 2);  // the floor and the new ball
  ASSERT_TRUE(second);
  EXPECT_NEAR(second->transform.position().y, 0.5f, 0.05f);  // it fell and landed like the first
}

TEST_F(PhysicsTest, TheDropLayerTouchesNothing) {
  SceneObject& ball = Ball({0, 1, 0});
  ball.layer = PhysicsLayers::NameToLayer("BeforeDrop");
  Floor(-0.5f);
  auto* ear = ball.Add<Listener>();
  world.Run(1.5);
  EXPECT_EQ(ear->begins, 0);
  EXPECT_LT(ball.transform.position().y, -1.0f);  // fell through
  EXPECT_FALSE(PhysicsLayers::Collides(0, 1));
  EXPECT_TRUE(PhysicsLayers::Collides(0, 0));
}

TEST_F(PhysicsTest, ATriggerAreaReportsEnterAndAnExitWhenTheColliderIsSwitchedOff) {
  Physics::SetGravity({0, 0});
  Listener* ear = &Zone();
  SceneObject& ball = Ball({0, 0, 0});
  world.Run(0.1);
  EXPECT_EQ(ear->enters, 1);
  ball.Get<CircleCollider>()->enabled = false;
  world.Run(0.1);
  EXPECT_EQ(ear->exits, 1);
  ball.Get<CircleCollider>()->enabled = true;
  world.Run(0.1);
  EXPECT_EQ(ear->enters, 2);  // switched on again: a fresh overlap
}

TEST_F(PhysicsTest, ADestroyedBallEndsItsTouchesAndLeavesTheAreaAfterTheNextStep) {
  Physics::SetGravity({0, 0});
  Listener* zoneEar = &Zone();
  SceneObject& wall = world.engine.CreateObject("Wall");
  wall.transform.localPosition = {0.75f, 0, 0};
  wall.Add<RigidBody>()->type = BodyType::Static;
  wall.Add<BoxCollider>()->size = {0.5f, 3};
  auto* wallEar = wall.Add<Listener>();
  SceneObject& ball = Ball({0, 0, 0});  // touching the wall's left face, inside the zone
  world.Run(0.1);
  ASSERT_EQ(zoneEar->enters, 1);
  ASSERT_EQ(wallEar->begins, 1);

  Destroy(&ball);
  world.Frames(1);  // gone at the end of this frame
  const double gone = world.engine.time();
  EXPECT_EQ(wallEar->ends, 0);
  world.Run(0.1);
  EXPECT_EQ(wallEar->ends, 1);
  EXPECT_EQ(wallEar->endsWithNone, 1);
  EXPECT_EQ(zoneEar->exits, 1);
  EXPECT_EQ(zoneEar->exitsWithNone, 1);
  for (double t : zoneEar->endTimes) EXPECT_GT(t, gone);  // delivered after a step, like the rest
}

TEST_F(PhysicsTest, AFallingBodyIsDrawnSomewhereNewEveryFrameWhileItsTransformKeepsTheSteps) {
  SceneObject& ball = Ball({0, 5, 0});
  auto* body = ball.Get<RigidBody>();
  world.Run(0.5);  // falling fast by now
  float lastDrawn = 1e9f;
  int repeatedSteps = 0;
  float lastStepped = ball.transform.position().y;
  for (int frame = 0; frame < 30; ++frame) {
    world.Frames(1);  // 1/60 s: one physics step, or none on every sixth frame
    Vec2 offset;
    float turn = 0;
    body->DrawOffset(world.engine.stepBlend(), offset, turn);
    const float stepped = ball.transform.position().y;
    const float drawn = stepped + offset.y;
    EXPECT_LT(drawn, lastDrawn - 0.01f) << "frame " << frame;
    EXPECT_GE(drawn, stepped - 1e-6f);  // between the last two steps, never ahead of the last
    repeatedSteps += stepped == lastStepped ? 1 : 0;
    lastDrawn = drawn;
    lastStepped = stepped;
  }
  EXPECT_GE(repeatedSteps, 4);  // the stepped positions do stand still now and then: drawing hides it
  // Put somewhere by code: drawn there, not slid across.
  ball.transform.SetPosition({3, 0, 0});
  Vec2 offset;
  float turn = 0;
  body->DrawOffset(0.5f, offset, turn);
  EXPECT_EQ(offset, (Vec2{}));
}

TEST_F(PhysicsTest, APhysicsMoveOfAKinematicBodyPushesWhatItMeets) {
  Physics::SetGravity({0, 0});
  SceneObject& wall = world.engine.CreateObject("Wall");
  wall.Add<RigidBody>()->type = BodyType::Kinematic;
  wall.Add<BoxCollider>()->size = {0.5f, 4};
  SceneObject& ball = Ball({1.0f, 0, 0}, 0.4f);
  for (int i = 1; i <= 50; ++i) {
    wall.Get<RigidBody>()->PhysicsMove({0.04f * static_cast<float>(i), 0});
    world.engine.Step(0.02);
  }
  EXPECT_NEAR(wall.transform.position().x, 2.0f, 0.01f);
  EXPECT_GT(ball.transform.position().x, 2.5f);  // pushed ahead of the wall
}

TEST_F(PhysicsTest, PunchAndShakeReturnToRestAndCompleteRunsTheEnd) {
  SceneObject& o = world.engine.CreateObject("Thing");
  o.transform.localPosition = {1, 2, 0};
  TweenHandle punch = Play(&o, TweenSpec::ScalePunch(&o, {0.5f, 0.5f, 0}, 0.3f, 3, 1));
  TweenHandle shake = Play(&o, TweenSpec::PositionShake(&o, 0.5f, 0.3f, 10, 90, true));
  world.Run(0.15);
  EXPECT_TRUE(punch.playing());
  EXPECT_NE(o.transform.localPosition, (Vec3{1, 2, 0}));
  world.Run(0.5);
  EXPECT_FALSE(punch.active());
  EXPECT_EQ(o.transform.localScale, (Vec3{1, 1, 1}));
  EXPECT_EQ(o.transform.localPosition, (Vec3{1, 2, 0}));

  std::vector<std::string> steps;
  Sequence seq;
  seq.Then(TweenSpec::Float(0, 1, 1, Ease::Linear, {}));
  seq.ThenCall([&] { steps.push_back("call"); });
  int last = -1;
  seq.Then(TweenSpec::Int(0, 7, 1, Ease::Linear, [&](int v) { last = v; }));
  TweenHandle h = Play(&o, seq.Build());
  world.Run(0.5);
  EXPECT_TRUE(steps.empty());
  h.Finish();
  EXPECT_EQ(steps, std::vector<std::string>{"call"});
  EXPECT_EQ(last, 7);
  EXPECT_FALSE(h.active());
  h.Finish();  // finished: nothing runs twice
  EXPECT_EQ(steps.size(), 1u);
}

}  // namespace
