// SPDX-License-Identifier: GPL-3.0-or-later
// One frame with something due in every phase: the marks the phases leave must come in the order engine.h
// writes down, so moving any phase of Engine::Step before or after another fails here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/physics.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/tween.h"
#include "test_world.h"

using namespace Kinnoli;
using Kinnoli::Testing::World;

namespace {

// One physics step a frame, exactly (the step is 0.02 s of double time: the float constant drifts).
constexpr double kStep = 0.02;

// What every mark is checked against: the frame's game time (the clock comes first) and the falling body's
// height (the physics world's step comes after the step callbacks and hooks, before the notifications).
struct Marks {
  std::vector<std::string> list;
  const Engine* engine = nullptr;
  double frameTime = -1;
  const SceneObject* faller = nullptr;
  void Add(const std::string& what, bool beforeWorldStep = false) {
    std::string mark = what;
    if (engine->time() != frameTime) mark += " [clock not advanced]";
    if (beforeWorldStep && faller && faller->transform.position().y < 0) mark += " [body already stepped]";
    list.push_back(mark);
  }
};

class Recorder : public Component {
 public:
  Marks* marks = nullptr;
  std::string beginMark, pressMark, endMark, areaMark;
  bool everyFrame = false;

  void OnBegin() override {
    if (!beginMark.empty()) marks->Add(beginMark);
  }
  void OnPhysicsStep() override {
    if (everyFrame) marks->Add("physics step callbacks", true);
  }
  void OnAreaEnter(Collider&) override {
    if (!areaMark.empty()) marks->Add(areaMark);
  }
  void OnPress() override {
    if (!pressMark.empty()) marks->Add(pressMark);
  }
  void OnFrame() override {
    if (everyFrame) marks->Add("per-frame callbacks");
  }
  void OnLateFrame() override {
    if (everyFrame) marks->Add("late-frame callbacks");
  }
  void OnEnd() override {
    if (!endMark.empty()) marks->Add(endMark);
  }
  Routine OneFrameLater() {
    co_await NextFrame();
    marks->Add("routines");
  }
};

SceneObject& KeptObject(Engine& engine, const std::string& name, Vec3 at = {}) {
  SceneObject& o = engine.CreateObject(name);
  o.transform.localPosition = at;
  KeepAcrossScenes(&o);
  return o;
}

TEST(FrameOrderTest, EveryPhaseRunsInTheWrittenOrder) {
  World w;
  Marks marks;
  marks.engine = &w.engine;
  w.AddScene(0, "First", [] {});
  w.AddScene(1, "Second", [&marks] { marks.Add("scene loads"); });
  w.engine.Boot(0);
  w.engine.AddFrameStartHook([&marks] { marks.Add("frame-start hooks"); });
  w.engine.AddPhysicsStepHook([&marks](float) { marks.Add("physics-step hooks", true); });
  w.engine.AddFrameEndHook([&marks] { marks.Add("frame-end hooks (the backend draws next)"); });

  // Standing parts, begun before the frame that is watched.
  auto* steady = KeptObject(w.engine, "Steady").Add<Recorder>();
  steady->marks = &marks;
  SceneObject& pressable = KeptObject(w.engine, "Pressable");
  pressable.Add<BoxCollider>()->size = {2, 2};
  pressable.Add<Recorder>()->pressMark = "input";
  pressable.Get<Recorder>()->marks = &marks;
  SceneObject& doomed = KeptObject(w.engine, "Doomed", {-4, 0, 0});
  auto* doomedRecorder = doomed.Add<Recorder>();
  doomedRecorder->marks = &marks;
  doomedRecorder->endMark = "destroys";
  SceneObject& area = KeptObject(w.engine, "Area", {5, 0, 0});
  auto* areaCollider = area.Add<BoxCollider>();
  areaCollider->size = {3, 3};
  areaCollider->isArea = true;
  auto* areaRecorder = area.Add<Recorder>();
  areaRecorder->marks = &marks;
  areaRecorder->areaMark = "physics notifications";
  w.engine.Step(kStep);
  w.engine.Step(kStep);

  // Between frames: something due in every phase of the next one.
  auto* fresh = KeptObject(w.engine, "Fresh", {-6, 0, 0}).Add<Recorder>();
  fresh->marks = &marks;
  fresh->beginMark = "begins of new components";
  SceneObject& faller = KeptObject(w.engine, "Faller", {5, 0, 0});
  faller.Add<RigidBody>();
  faller.Add<BoxCollider>()->size = {0.5f, 0.5f};
  marks.faller = &faller;
  steady->everyFrame = true;
  steady->StartRoutine(steady->OneFrameLater());
  Tween::Float(&steady->owner(), 0, 1, 10, Ease::Linear, [&marks](float) { marks.Add("tweens"); });
  w.Press({0, 0, 0});
  Destroy(&doomed);
  SceneLoader::Load(1);
  marks.list.clear();
  marks.frameTime = w.engine.time() + kStep;

  w.engine.Step(kStep);

  EXPECT_EQ(marks.list, (std::vector<std::string>{
                            "frame-start hooks",
                            "begins of new components",
                            "physics step callbacks",
                            "physics-step hooks",
                            "physics notifications",
                            "input",
                            "per-frame callbacks",
                            "routines",
                            "late-frame callbacks",
                            "tweens",
                            "destroys",
                            "scene loads",
                            "frame-end hooks (the backend draws next)",
                        }));
}

}  // namespace
