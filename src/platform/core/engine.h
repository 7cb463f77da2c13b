// SPDX-License-Identifier: GPL-3.0-or-later
// The main loop and everything it owns: objects, scenes, routines, tweens, input and the clock.
//
// One frame, in this order (every timing of the games leans on it; tests/platform_frame_order_test.cpp
// fails when two of these change places):
//   1. the clock advances by the frame's delta (game and real time alike), then the frame-start hooks run
//      (the script player, the autoplayer, asset loads);
//   2. OnBegin for components created (OnCreate run) since the last frame;
//   3. fixed steps (0.02 s, at most 8 per frame), each: OnPhysicsStep of every component, the physics-step
//      hooks, then the physics world's step (bodies and colliders brought up to date with the scene: new,
//      removed, enabled or disabled, moved by code, re-layered; then simulated; then transforms written
//      back), then the touches and overlaps collected in that step delivered (OnContactBegin/Stay/End,
//      OnAreaEnter/Exit), so a callback may freely create, destroy or switch bodies; such changes take
//      effect at the next step;
//   4. input: queued pointer and key events in order (buttons, OnPointerPress/OnPress, OnRelease);
//   5. OnFrame;
//   6. routine step: routines whose wait is over resume (also ones started earlier this frame);
//   7. OnLateFrame;
//   8. tweens advance;
//   9. end of frame: timed and requested destroys (children before parents), then scene loads in
//      request order (each unloads the scene objects, builds the new scene, then runs its OnCreate calls);
//  10. the frame-end hooks (the session's saves, trace checks, the analytics clock), then the backend draws.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/context.h"
#include "platform/media/audio.h"
#include "platform/core/input.h"
#include "platform/core/listeners.h"
#include "platform/core/object.h"
#include "platform/core/physics.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace Kinnoli {

struct PointerEvent {
  enum class Phase { Press, Move, Release } phase = Phase::Press;
  Vec2 screen;  ///< pixels, origin bottom-left
};

class Engine {
 public:
  /// Becomes the engine of the current run context (the one the static facades Clock, Input,
  /// SceneObject::Find... reach); the context's previous engine is its engine again when this one goes.
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  /// The run context this engine belongs to.
  RunContext& context() const { return context_; }

  // --- set-up
  void RegisterScene(SceneInfo info);
  void SetScreenSize(int width, int height);
  void SetAudioBackend(AudioBackend* backend);  ///< nullptr = record only
  /// Loads the first scene (build index 0 unless told otherwise) at once, before the first frame.
  void Boot(int buildIndex = 0);
  void BootNamed(const std::string& name);

  // --- running
  /// Runs one frame of `dt` seconds.
  void Step(double dt);
  /// Runs frames of `dt` until game time reaches `seconds` or a quit was requested.
  void RunUntil(double seconds, double dt = 1.0 / 60.0);
  void QueuePointer(PointerEvent e);
  void QueueKey(Key key);
  /// Letters typed on a keyboard (UTF-8), "\b" for each erase; delivered at the next frame's input step.
  void QueueText(const std::string& typed);
  /// Hooks run at fixed points of each frame (the headless runner's script, the analytics pump).
  void AddFrameStartHook(std::function<void()> hook);
  void AddFrameEndHook(std::function<void()> hook);
  void AddPhysicsStepHook(std::function<void(float)> hook);

  // --- clock
  double time() const { return time_; }
  double realtime() const { return realtime_; }
  /// Game seconds at the end of the current (or last) physics step: whole steps since launch.
  double stepTime() const;
  /// How far the frame's time has gone past the last physics step, in steps (0 up to 1): drawing blends
  /// bodies between their last two steps by it.
  float stepBlend() const;
  float deltaTime() const { return dt_; }
  long long frame() const { return frame_; }

  // --- objects and scenes
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  void Visit(const std::function<void(SceneObject&)>& visit, bool includeInactive) const;
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  ActiveScene activeScene() const { return active_; }
  /// Counts scene loads: a new number for every load, the same scene loaded again included.
  int sceneSerial() const { return currentSceneId_; }
  void DumpTree(std::ostream& out) const;
  /// Pointer press at a world point, as the input step would deliver it (the object that would get it).
  SceneObject* HitTest(Vec2 world) const;

  // --- used by the platform facades
  void RequestDestroy(SceneObject* o, float delay);
  void RequestDestroy(Component* c);
  void MarkPersistent(SceneObject* o);
  void RequestLoad(int buildIndex);
  void RequestLoad(const std::string& name);
  std::shared_ptr<SceneLoad> RequestLoadAsync(int buildIndex);
  /// Listens to every scene load (after its OnCreate calls) for as long as the handle is kept.
  ListenerHandle AddSceneLoaded(std::function<void(const ActiveScene&)> f) { return sceneLoaded_.Add(std::move(f)); }
  /// Scene-loaded listeners registered (tests, the soak's counts).
  size_t sceneLoadedListeners() const { return sceneLoaded_.size(); }
  bool SceneExists(int buildIndex) const;
  bool SceneExists(const std::string& name) const;
  void StartRoutine(Component* host, Routine routine);
  void OnDeactivated(SceneObject& o);
  void OnActivated(SceneObject& o);
  void Register(Component* c);
  void Reparent(SceneObject* child, SceneObject* parent);
  SceneObject* Instantiate(const struct Template& source, Vec3 position, SceneObject* parent);
  AudioBackend* audio() const { return audio_; }
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  int routineCount() const { return static_cast<int>(routines_.size()); }
  /// Live scene objects, active or not, persistent ones included (a walk over the tree: not per frame).
  int objectCount() const;
  int tweenCount() const { return static_cast<int>(tweens_.size()); }
  /// True when a press could do something: a clickable button or an enabled collider, active and on the
  /// screen. A scene without one takes no input at all (a walk over the tree: not per frame).
  bool AcceptsPresses() const;
  /// True while a scene or template copy is being built (its objects are not live yet).
  bool building() const { return building_ > 0; }

  // input state of the frame
  bool mouseDown = false, mouseHeld = false, mouseUp = false, backDown = false;
  std::string typedText;  ///< this frame's typing (Input::TypedText)
  Vec3 mousePos{};
  Finger finger;  ///< the finger of this frame (Input::GetFinger)
  int targetFrameRate = 60;
  bool quitRequested = false;
  int orientation = 0;

  struct TweenRec;
  void AddTween(std::unique_ptr<TweenRec> t);
  int CountTweens(const SceneObject* o) const;
  PhysicsWorld& physics() { return *physics_; }

 private:
  struct RoutineRec {
    Routine::Handle handle;
    Component* host;
    std::weak_ptr<const bool> hostLife;
    SceneObject* hostObject;
    bool dead = false;
  };
  struct SceneRequest {
    int buildIndex = -1;
    std::string name;
  };
  struct TimedDestroy {
    double at;
    Ref<SceneObject> target;
  };

  void RunOnCreate(SceneObject& o);
  void RunOnCreateFrom(size_t first);
  template <class F>
  void ForLive(F f);
  void StartPending();
  void InputPhase();
  void RoutineStep();
  void TweenStep();
  void EndOfFrame();
  void DestroyNow(SceneObject* o);
  void CallDestroy(SceneObject& o);
  void LoadNow(const SceneInfo& info);
  const SceneInfo* FindScene(int buildIndex) const;
  const SceneInfo* FindScene(const std::string& name) const;
  bool Resume(RoutineRec& r);
  void Compact();

  std::unique_ptr<PhysicsWorld> physics_ = std::make_unique<PhysicsWorld>();
  std::vector<SceneInfo> scenes_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> components_;  // creation order; compacted after destroys
  std::vector<std::unique_ptr<RoutineRec>> routines_;
  std::vector<std::unique_ptr<TweenRec>> tweens_;
  std::vector<SceneRequest> loads_;
  std::vector<std::shared_ptr<SceneLoad>> asyncLoads_;
  std::vector<TimedDestroy> timedDestroys_;
  // Weak, so an entry whose object went with a scene load, or a component queued twice, is simply skipped.
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  ListenerList<const ActiveScene&> sceneLoaded_;
  std::vector<std::function<void()>> frameStartHooks_, frameEndHooks_;
  std::vector<std::function<void(float)>> physicsHooks_;
  std::deque<PointerEvent> pointerQueue_;
  std::vector<Key> keyQueue_;
  std::string textQueue_;
  Ref<SceneObject> pressed_;
  Ref<Component> pressedButton_;
  // Tap mode: the object a tap picked up, where that tap went down, its glow, and the put-down tap.
  struct Carry {
    Ref<SceneObject> object;
    Vec2 pressedAt;
    bool held = false;         // picked up: its release waits for the next tap
    bool putting = false;      // the next tap is down
    bool releaseDue = false;   // the put-down tap was lifted: the release goes out next frame
    long long putFrame = 0;
    Ref<SceneObject> glow;
  };
  Carry carry_;
  bool CarryPress();
  bool CarryRelease(Vec2 screen);
  void DeliverRelease(SceneObject& hit);
  void EndCarry();
  void ReleaseCarried();
  ActiveScene active_;
  int currentSceneId_ = 0;
  int sceneCounter_ = 0;
  int building_ = 0;  // >0 while a scene or template is being built: waking waits until it is whole
  double time_ = 0, realtime_ = 0, fixedAccumulator_ = 0;
  float dt_ = 0;
  long long frame_ = 0;
  long long steps_ = 0;  // physics steps run since launch
  std::uint64_t serial_ = 0;
  int screenW_ = 1280, screenH_ = 720;
  AudioBackend* audio_ = nullptr;
  RunContext& context_;
  Engine* previous_ = nullptr;
};

}  // namespace Kinnoli
