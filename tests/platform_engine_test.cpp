// SPDX-License-Identifier: GPL-3.0-or-later
// The main loop's promises: lifecycle order, routines on both clocks, end-of-frame destroys and loads.
#include <gtest/gtest.h>

#include "platform/core/animation.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/tween.h"
#include "platform/core/ui.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// Drives small worlds through boot, frames, input and scene loads, then checks what the components
// noted. A test registers scenes as build functions, boots one, and advances by frames or seconds
// before looking at the result. Probe components write their callbacks to whichever list g_calls
// points at, and write nothing while it is null. The list belongs to the fixture or to a single
// test, so the pointer must be cleared before that list dies.
std::vector<std::string>* g_calls = nullptr;

class Probe : public Component {
 public:
  std::string id;
  explicit Probe(std::string i = "p") : id(std::move(i)) {}
  void OnCreate() override { Note("OnCreate"); }
  void OnBegin() override { Note("OnBegin"); }
  void OnPress() override { Note("OnPress"); }
  void OnRelease() override { Note("OnRelease"); }
  void OnEnd() override { Note("OnEnd"); }

 private:
  // Entries read "id.callback": Probe("egg") leaves "egg.OnCreate", which lets one list hold the
  // order across several objects.
  void Note(const char* what) {
    if (g_calls) g_calls->push_back(id + "." + what);
  }
};

// Its routines write through marks without a null check, so a test sets marks before starting one.
class RoutineHost : public Component {
 public:
  std::vector<double>* marks = nullptr;
  Routine Seconds(double s) {
    co_await Wait(s);
    marks->push_back(engine().time());
  }
  // Waits on the real clock but records game time, so its mark can be compared directly with one
  // from Seconds.
  Routine Realtime(double s) {
    co_await WaitRealtime(s);
    marks->push_back(engine().time());
  }
  Routine Frames() {
    marks->push_back(static_cast<double>(engine().frame()));
    co_await NextFrame();
    marks->push_back(static_cast<double>(engine().frame()));
  }
};

// TearDown clears g_calls before the members are destroyed, so callbacks fired while the world is
// torn down are not recorded.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }
  std::vector<std::string> calls;
  World w;
};

TEST_F(EngineTest, TemplateCopyIsWholeBeforeItsOnCreateAndBeginsNextFrame) {
  w.AddScene(0, "A", [] {});
  w.engine.Boot(0);
  Probe* child = nullptr;
  Template tmpl{"Thing", [&](SceneObject& root) {
                root.Add<Probe>("root");
                child = root.CreateChild("Child").Add<Probe>("child");
                // Noted as the last step of the build, so an OnCreate that ran while the tree was
                // still incomplete would land ahead of "built".
                calls.push_back("built");
              }};
  SceneObject* copy = Instantiate(tmpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Thing(Clone)");
  EXPECT_EQ((std::vector<std::string>{"built", "root.OnCreate", "child.OnCreate"}), calls);
  w.Frames(1);
  EXPECT_EQ(calls.back(), "child.OnBegin");
}

TEST_F(EngineTest, InactiveObjectIsCreatedAndBeginsOnlyWhenShown) {
  w.AddScene(0, "A", [] {
    auto& egg = RunContext::Current().RunningEngine().CreateObject("Egg");
    egg.Add<Probe>("egg");
    // Hidden while the scene is still being built, before OnCreate has run; the empty list three
    // frames later depends on that.
    egg.SetActive(false);
  });
  w.engine.Boot(0);
  w.Frames(3);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(SceneObject::FindByName("Egg"), nullptr);
  // FindByName passes over inactive objects, so the egg is reached through the engine's roots.
  for (auto& r : w.engine.roots()) r->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"egg.OnCreate"}));
  w.Frames(1);
  EXPECT_EQ(calls.back(), "egg.OnBegin");
}

TEST_F(EngineTest, DestroyTakesEffectAtEndOfFrameAndHandlesReadAsNone) {
  w.AddScene(0, "A", [] {
    auto& parent = RunContext::Current().RunningEngine().CreateObject("Parent");
    parent.Add<Probe>("parent");
    parent.CreateChild("Child").Add<Probe>("child");
  });
  w.engine.Boot(0);
  w.Frames(1);
  // Drops the OnCreate and OnBegin entries so that only the end order remains: child before
  // parent.
  calls.clear();
  Ref<SceneObject> parent = SceneObject::FindByName("Parent");
  Destroy(parent.Get());
  EXPECT_TRUE(parent);  // still there until the frame ends
  w.Frames(1);
  EXPECT_FALSE(parent);
  EXPECT_EQ(calls, (std::vector<std::string>{"child.OnEnd", "parent.OnEnd"}));
}

TEST_F(EngineTest, DelayedDestroyCountsGameSeconds) {
  w.AddScene(0, "A", [] { RunContext::Current().RunningEngine().CreateObject("Music"); });
  w.engine.Boot(0);
  Ref<SceneObject> music = SceneObject::FindByName("Music");
  Destroy(music.Get(), 0.5f);
  // Stops at 0.45 s, short of the 0.5 s delay; the next 0.07 s reaches 0.52 s, a little over one
  // 1/60 s frame past it.
  w.Run(0.45);
  EXPECT_TRUE(music);
  w.Run(0.07);
  EXPECT_FALSE(music);
}

TEST_F(EngineTest, LoadsInOneFrameApplyInRequestOrderAndKeepPersistentObjects) {
  w.AddScene(0, "Start", [] { RunContext::Current().RunningEngine().CreateObject("Local"); });
  w.AddScene(1, "Menu", [] { RunContext::Current().RunningEngine().CreateObject("MenuThing"); });
  w.AddScene(5, "Five", [] { RunContext::Current().RunningEngine().CreateObject("FiveThing"); });
  w.engine.Boot(0);
  SceneObject& keeper = w.engine.CreateObject("Keeper");
  KeepAcrossScenes(&keeper);
  Ref<SceneObject> local = SceneObject::FindByName("Local");
  // Both loads wait for the end of the frame and then run in turn: scene 5 is built and unloaded
  // again by scene 1, so FiveThing is gone and Menu stays active.
  SceneLoader::Load(5);
  SceneLoader::Load(1);
  EXPECT_EQ(SceneLoader::Active().buildIndex, 0);  // nothing happens inside the frame
  w.Frames(1);
  EXPECT_EQ(SceneLoader::Active().name, "Menu");
  EXPECT_FALSE(local);
  EXPECT_EQ(SceneObject::FindByName("FiveThing"), nullptr);
  EXPECT_NE(SceneObject::FindByName("Keeper"), nullptr);
  auto scenes = w.Events("scene");
  // One event for the boot and one for each load, so scenes[1] is the passing visit to scene 5.
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_EQ(scenes[1].Text("index"), "5");
  EXPECT_EQ(scenes[2].Text("name"), "Menu");
}

TEST_F(EngineTest, AsyncLoadWaitsForActivation) {
  w.AddScene(0, "Start", [] {});
  w.AddScene(1, "Menu", [] {});
  w.engine.Boot(0);
  auto op = SceneLoader::LoadAsync(1);
  // Set before any frame runs, so the load cannot activate first. It then holds at 0.9 however
  // long the world runs, and one frame after the flag is set again the scene is active.
  op->allowActivation = false;
  w.Run(2);
  EXPECT_EQ(SceneLoader::Active().buildIndex, 0);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  op->allowActivation = true;
  w.Frames(1);
  EXPECT_EQ(SceneLoader::Active().buildIndex, 1);
  EXPECT_TRUE(op->isDone());
}

TEST_F(EngineTest, RoutinesWaitOnTheirClockAndEndWithTheirHost) {
  std::vector<double> marks;
  w.AddScene(0, "A", [] { RunContext::Current().RunningEngine().CreateObject("Host").Add<RoutineHost>(); });
  w.engine.Boot(0);
  auto* host = SceneObject::FindByName("Host")->Get<RoutineHost>();
  host->marks = &marks;
  host->StartRoutine(host->Seconds(1.5));
  host->StartRoutine(host->Realtime(0.5));
  w.Run(2);
  ASSERT_EQ(marks.size(), 2u);
  // The real-time wait started second but ends first, so its mark leads. The tolerance is one 1/60
  // s frame, because a routine resumes on a frame and not at the exact moment.
  EXPECT_NEAR(marks[0], 0.5, 1.0 / 60 + 1e-9);
  EXPECT_NEAR(marks[1], 1.5, 1.0 / 60 + 1e-9);

  marks.clear();
  host->StartRoutine(host->Seconds(1));
  SceneObject::FindByName("Host")->SetActive(false);  // deactivating ends hosted routines
  SceneObject* hostObj = nullptr;
  // The hidden host cannot be found by name; it is the only root here, so the loop ends on it.
  for (auto& r : w.engine.roots()) hostObj = r.get();
  hostObj->SetActive(true);
  // Twice the 1 s wait: a routine that survived the switch off and on would have left its mark by
  // now.
  w.Run(2);
  EXPECT_TRUE(marks.empty());
  EXPECT_EQ(w.engine.routineCount(), 0);
}

TEST_F(EngineTest, NextFrameResumesExactlyOneFrameLater) {
  std::vector<double> marks;
  w.AddScene(0, "A", [] { RunContext::Current().RunningEngine().CreateObject("Host").Add<RoutineHost>(); });
  w.engine.Boot(0);
  w.Frames(1);
  auto* host = SceneObject::FindByName("Host")->Get<RoutineHost>();
  host->marks = &marks;
  host->StartRoutine(host->Frames());
  // One frame more than the routine needs, so a late resume would show as a larger gap between the
  // two frame numbers.
  w.Frames(2);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[1], marks[0] + 1);
}

TEST_F(EngineTest, PointerReachesTopmostColliderAndReleaseGoesToThePressedObject) {
  w.AddScene(0, "A", [] {
    auto& e = RunContext::Current().RunningEngine();
    // Both 2×2 boxes sit at the origin under the pointer, so only the sorting order, 7 against 1,
    // decides who hears the press.
    for (auto [name, order] : {std::pair{"Low", 1}, std::pair{"High", 7}}) {
      auto& o = e.CreateObject(name);
      o.Add<Sprite>()->sortingOrder = order;
      o.Add<BoxCollider>()->size = {2, 2};
      o.Add<Probe>(name);
    }
  });
  w.engine.Boot(0);
  w.Frames(1);
  calls.clear();
  w.Press({0, 0, 0});
  w.Frames(1);
  w.Release({6, 3, 0});  // far away: the pressed object still hears the release
  w.Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"High.OnPress", "High.OnRelease"}));
}

TEST_F(EngineTest, ButtonClicksOnPressAndReleaseOverIt) {
  int clicks = 0;
  w.AddScene(0, "A", [&] {
    auto* b = RunContext::Current().RunningEngine().CreateObject("Play").Add<Button>();
    b->size = {2, 2};
    b->AddListener([&] { ++clicks; });
  });
  w.engine.Boot(0);
  w.Press({0, 0, 0});
  // Inside the button, which reaches 1 unit from its centre each way, so this pair counts as the
  // one click.
  w.Release({0.5f, 0.5f, 0});
  w.Frames(1);
  w.Press({0, 0, 0});
  w.Release({5, 5, 0});  // slid off: no click
  w.Frames(1);
  EXPECT_EQ(clicks, 1);
}

struct EaseCase {
  Ease ease;
  float mid;  // value at t = 0.5
};
// Used for test names as well as printed values, so it must keep to letters, digits and
// underscores, as GoogleTest requires of parameter names.
std::string NameOf(const EaseCase& c) {
  switch (c.ease) {
    case Ease::Linear: return "linear";
    case Ease::Smooth: return "smooth";
    case Ease::Accelerate: return "accelerate";
    case Ease::Bounce: return "bounce";
  }
  return "ease_" + std::to_string(static_cast<int>(c.ease));
}
// GoogleTest prints a failing parameter through this instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const EaseCase& c) { return out << NameOf(c); }
class EaseTest : public ::testing::TestWithParam<EaseCase> {};
TEST_P(EaseTest, StartsAndEndsOnItsEndpoints) {
  EXPECT_FLOAT_EQ(Evaluate(GetParam().ease, 0), 0);
  EXPECT_FLOAT_EQ(Evaluate(GetParam().ease, 1), 1);
  EXPECT_NEAR(Evaluate(GetParam().ease, 0.5f), GetParam().mid, 1e-3);
}
INSTANTIATE_TEST_SUITE_P(All, EaseTest,
                         ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::Smooth, 0.5f},
                                           EaseCase{Ease::Accelerate, 0.25f}, EaseCase{Ease::Bounce, 0.765625f}),
                         [](const auto& i) { return NameOf(i.param); });

TEST_F(EngineTest, TweenLandsOnTargetAfterItsDurationAndStopsWithItsObject) {
  w.AddScene(0, "A", [] {
    RunContext::Current().RunningEngine().CreateObject("Boat");
    RunContext::Current().RunningEngine().CreateObject("Gone");
  });
  w.engine.Boot(0);
  SceneObject* boat = SceneObject::FindByName("Boat");
  Tween::LocalMoveAxis(boat, Axis::X, 1, 3, Ease::Smooth);
  Tween::Scale(boat, {1.1f, 1.1f, 0}, 0.2f, Ease::Smooth);  // side by side on other properties
  // Half of the 3 s move, where Smooth stands at 0.5 of the way from 0 to 1. The next run ends at
  // 3.1 s, past the end, so the target must be met exactly.
  w.Run(1.5);
  EXPECT_NEAR(boat->transform.localPosition.x, 0.5f, 0.02f);
  w.Run(1.6);
  EXPECT_FLOAT_EQ(boat->transform.localPosition.x, 1);
  EXPECT_FLOAT_EQ(boat->transform.localScale.x, 1.1f);
  EXPECT_EQ(Tween::CountOn(boat), 0);

  SceneObject* gone = SceneObject::FindByName("Gone");
  Tween::Move(gone, {5, 5, 0}, 1, Ease::Linear);
  Destroy(gone);
  // Runs past the tween's 1 s, so it would have written to the destroyed object had it been kept.
  w.Run(1.2);  // no crash, the tween was dropped
  EXPECT_EQ(w.engine.CountTweens(nullptr), 0);
}

// The upper bound is excluded: Range(3, 12) gives 3 to 11, and an empty range such as (5, 5) gives
// its lower bound.
TEST(RandomTest, RangeStaysInsideAndReplaysWithTheSeed) {
  Random::Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 200; ++i) {
    int v = Random::Range(3, 12);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 12);
    first.push_back(v);
  }
  Random::Seed(42);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(Random::Range(3, 12), first[static_cast<size_t>(i)]);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_NE(std::count(first.begin(), first.end(), 11), 0);  // the top of the range is reachable
}

}  // namespace

namespace {

// Queues another component from inside its own OnEnd, while the engine is already working through
// destroys.
class DestroysSibling : public Component {
 public:
  Component* sibling = nullptr;
  void OnEnd() override { Destroy(sibling); }
};

// Holds its target by Ref, so a target that is already gone reads as none and is left alone.
class DestroysObject : public Component {
 public:
  Ref<SceneObject> target;
  void OnEnd() override {
    if (target) Destroy(target.Get());
  }
};

TEST(EngineDestroyTest, AComponentQueuedTwiceOrByASiblingIsDestroyedOnce) {
  World w;
  w.AddScene(0, "A", [] {});
  w.engine.Boot(0);
  SceneObject& o = w.engine.CreateObject("Thing");
  auto* first = o.Add<DestroysSibling>();
  auto* second = o.Add<Probe>("second");
  first->sibling = second;
  std::vector<std::string> calls;
  g_calls = &calls;
  Destroy(first);
  Destroy(first);
  // Now second is queued here and once more by first's OnEnd, yet its own OnEnd may run only once.
  Destroy(second);
  w.Frames(2);
  // The world was declared before calls and so outlives it; a pointer left set would dangle while
  // the world is torn down.
  g_calls = nullptr;
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "second.OnEnd"), 1);
  EXPECT_TRUE(o.components().empty());
}

TEST(EngineDestroyTest, APersistentObjectQueuedWhileASceneUnloadsIsStillDestroyed) {
  World w;
  Ref<SceneObject> keeper;
  w.AddScene(0, "A", [&] {
    auto& e = RunContext::Current().RunningEngine();
    auto& k = e.CreateObject("Keeper");
    keeper = &k;
    // Ends the survivor as its own scene unloads.
    e.CreateObject("Local").Add<DestroysObject>()->target = &k;
  });
  w.AddScene(1, "B", [] {});
  w.engine.Boot(0);
  // Keeper now survives the unloading of its scene, so only the Destroy from Local's OnEnd can end
  // it.
  KeepAcrossScenes(keeper.Get());
  SceneLoader::Load(1);
  // That Destroy is queued during the scene load, which comes after the frame's own destroys, so a
  // second frame leaves room to carry it out.
  w.Frames(2);
  EXPECT_FALSE(keeper);
}

}  // namespace
