// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iomanip>
#include <optional>
#include <sstream>

#include "platform/core/animation.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/render.h"
#include "platform/services/trace.h"
#include "platform/core/tween_rec.h"
#include "platform/core/ui.h"

namespace Kinnoli {
namespace {
// Slack for comparing summed clocks. Adding 0.1 ten times in doubles gives slightly less than 1,
// and without the slack a wait until 1 would come due a frame late.
constexpr double kTimeEpsilon = 1e-9;
constexpr double kFixedStep = 0.02;
// Caps catch-up at 8 * 0.02 = 0.16 simulated seconds per frame, so a slow frame cannot cause ever
// more physics work in the next ones.
constexpr int kMaxFixedStepsPerFrame = 8;
constexpr double kAsyncLoadSeconds = 0.25;

// An object counts as inside itself, which is what lets Reparent refuse to parent an object to
// itself. A null object is inside nothing.
bool IsInside(const SceneObject* o, const SceneObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// An object with no Drawable competes as order 0, so a bare collider beats a picture with a
// negative order when presses are sorted out.
int SortingOrderOf(const SceneObject& o) {
  if (auto* r = o.FindInChildren<Drawable>()) return r->sortingOrder;
  return 0;
}
}  // namespace

// previous_ is read from context_ before the body overwrites the slot, so context_ must stay
// declared ahead of previous_ in the class. Nested engines form a chain and have to be destroyed
// in reverse order of creation.
Engine::Engine() : context_(RunContext::Current()), previous_(context_.engine_) {
  context_.engine_ = this;
  Trace::SetClock([this] { return time_; });
}

Engine::~Engine() {
  // Tear down without running game callbacks of a half-dead world more than once.
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  // Routines and tweens go before the OnEnd calls, so neither outlives the objects it works on.
  // components_ holds raw pointers into the objects, so it is emptied before roots_ frees them.
  routines_.clear();
  tweens_.clear();
  for (auto& root : roots_) CallDestroy(*root);
  components_.clear();
  roots_.clear();
  context_.engine_ = previous_;
  if (Engine* e = previous_) {
    // The trace clock's closure holds an engine pointer, so it must be replaced before this engine
    // is gone: by the previous engine's time, or by an empty function if there was none.
    Trace::SetClock([e] { return e->time_; });
  } else {
    Trace::SetClock({});
  }
}

void Engine::RegisterScene(SceneInfo info) { scenes_.push_back(std::move(info)); }
// Sizes are clamped to at least one pixel: 0 by -5 becomes 1 by 1.
void Engine::SetScreenSize(int width, int height) {
  screenW_ = std::max(1, width);
  screenH_ = std::max(1, height);
}
void Engine::SetAudioBackend(AudioBackend* backend) { audio_ = backend; }

// A negative index never matches, even if a scene was registered with one, because -1 marks a
// request by name. With duplicates the first registered scene wins. The result points into
// scenes_, so registering another scene may invalidate it.
const SceneInfo* Engine::FindScene(int buildIndex) const {
  for (auto& s : scenes_)
    if (s.buildIndex == buildIndex && buildIndex >= 0) return &s;
  return nullptr;
}
const SceneInfo* Engine::FindScene(const std::string& name) const {
  for (auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}
bool Engine::SceneExists(int buildIndex) const { return FindScene(buildIndex) != nullptr; }
bool Engine::SceneExists(const std::string& name) const { return FindScene(name) != nullptr; }

// Loads at once instead of queueing as RequestLoad does, so the scene must already be registered.
// An unknown index is logged and leaves the current scene as it is.
void Engine::Boot(int buildIndex) {
  if (auto* s = FindScene(buildIndex)) LoadNow(*s);
  else Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build.");
}
void Engine::BootNamed(const std::string& name) {
  if (auto* s = FindScene(name)) LoadNow(*s);
  else Log::Error("Scene '" + name + "' is not in the build.");
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  auto o = std::make_unique<SceneObject>(std::move(name));
  SceneObject* raw = o.get();
  raw->serial_ = ++serial_;
  raw->engine_ = this;
  // The transform needs its owner before the caller can use the object, so all the back pointers
  // are set before the object is handed out.
  raw->transform.owner_ = raw;
  if (parent) {
    raw->parent_ = parent;
    // A child takes its parent's scene, so something created under a persistent object is
    // persistent too. A new root belongs to the scene now loaded or being built.
    raw->scene_ = parent->scene_;
    parent->children_.push_back(std::move(o));
  } else {
    raw->scene_ = currentSceneId_;
    roots_.push_back(std::move(o));
  }
  return *raw;
}

void Engine::Register(Component* c) {
  components_.push_back(c);
  // OnCreate runs here only for a live, active owner. During a build it is left to
  // RunOnCreateFrom, and under an inactive object to OnActivated.
  if (building_ == 0 && c->owner_->activeInTree() && !c->created_) {
    // The flag is set before the call, so a callback that leads back here or to RunOnCreate cannot
    // run OnCreate twice.
    c->created_ = true;
    c->OnCreate();
  }
}

void Engine::Reparent(SceneObject* child, SceneObject* parent) {
  if (!child || child->parent_ == parent) return;
  // Moving an object under its own descendant would cut the branch off from the roots and leave it
  // owning itself, so the request is refused.
  if (parent && IsInside(parent, child)) {
    Log::Error("Cannot parent '" + child->name + "' under its own descendant '" + parent->name + "'.");
    return;
  }
  auto& from = child->parent_ ? child->parent_->children_ : roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == child; });
  if (it == from.end()) return;
  // Ownership is taken out before the erase; erasing the slot while it still held the object would
  // destroy the whole branch.
  std::unique_ptr<SceneObject> owned = std::move(*it);
  from.erase(it);
  child->parent_ = parent;
  physics_->HierarchyChanged();
  if (parent) {
    child->scene_ = parent->scene_;
    parent->children_.push_back(std::move(owned));
  } else {
    roots_.push_back(std::move(owned));
  }
}

// Walks parents before children and siblings in list order; HitTest and ButtonAt rely on that
// order to settle ties. An inactive object hides its whole branch unless includeInactive is set.
// Looping by index lets the visitor append objects, and those appended to a list still being
// walked are visited as well.
void Engine::Visit(const std::function<void(SceneObject&)>& visit, bool includeInactive) const {
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (!includeInactive && !o.active()) return;
    visit(o);
    for (size_t i = 0; i < o.children_.size(); ++i) walk(*o.children_[i]);
  };
  for (size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

int Engine::objectCount() const {
  int n = 0;
  Visit([&n](SceneObject&) { ++n; }, true);
  return n;
}

bool Engine::AcceptsPresses() const {
  bool any = false;
  Visit(
      [&](SceneObject& o) {
        if (any) return;
        const Button* b = o.Get<Button>();
        const BoxCollider* col = o.Get<BoxCollider>();
        if (!(b && b->clickable()) && !(col && col->enabled)) return;
        // The object's position alone is tested, not its extent, and the edges count as on screen:
        // x = 1280 passes on a screen 1280 wide.
        const Vec3 p = Camera::WorldToScreen(o.transform.position());
        any = p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(screenW_) && p.y <= static_cast<float>(screenH_);
      },
      false);
  return any;
}

// Wakes components from index `first` on, which the caller noted before building. The size is read
// again on each turn, so components added by an OnCreate are covered too. The index holds only
// while nothing is erased from components_ in between.
void Engine::RunOnCreateFrom(size_t first) {
  for (size_t i = first; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c->created_ && !c->destroyed_ && c->owner_->activeInTree()) {
      c->created_ = true;
      c->OnCreate();
    }
  }
}

// Wakes an object's own components before its children's, and stops at inactive objects, whose
// turn comes when they are activated.
void Engine::RunOnCreate(SceneObject& o) {
  if (!o.active()) return;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (!c->created_ && !c->destroyed_) {
      c->created_ = true;
      c->OnCreate();
    }
  }
  for (size_t i = 0; i < o.children_.size(); ++i) RunOnCreate(*o.children_[i]);
}

void Engine::OnActivated(SceneObject& o) {
  // During a build nothing is woken here, since the RunOnCreateFrom that ends the build will do
  // it. The object must also have no inactive ancestor.
  if (building_ == 0 && o.activeInTree()) RunOnCreate(o);
}

// Routines are just marked, because the call may come from inside one of them and a running
// coroutine must not be destroyed. RoutineStep or Compact frees them later. The life check comes
// first because hostObject is a raw pointer.
void Engine::OnDeactivated(SceneObject& o) {
  for (auto& r : routines_)
    if (!r->dead && !r->hostLife.expired() && IsInside(r->hostObject, &o)) r->dead = true;
}

SceneObject* Engine::Instantiate(const Template& source, Vec3 position, SceneObject* parent) {
  if (!source) {
    Log::Error("Instantiate: the template is not set.");
    return nullptr;
  }
  size_t first = components_.size();
  ++building_;
  SceneObject& o = CreateObject(source.name + "(Clone)", parent);
  // The position is local to the parent and is set before the build, so the template can read or
  // override it.
  o.transform.localPosition = position;
  source.build(o);
  --building_;
  // In nested builds the inner call leaves building_ at 1 and wakes nothing; the outermost build
  // then wakes the inner components too, once the whole copy stands.
  if (building_ == 0) RunOnCreateFrom(first);
  return &o;
}

// A positive delay parks the request in timedDestroys_, and EndOfFrame sends it back here with
// delay 0 when due. Otherwise the object is queued and lives on until the end of the frame;
// destroyPending_ keeps a second request out of the queue.
void Engine::RequestDestroy(SceneObject* o, float delay) {
  if (!o) return;
  if (delay > 0) {
    timedDestroys_.push_back({time_ + delay, Ref<SceneObject>(o)});
    return;
  }
  if (o->destroyPending_) return;
  o->destroyPending_ = true;
  destroyQueue_.emplace_back(o);
}

void Engine::RequestDestroy(Component* c) {
  if (c && !c->destroyed_) componentDestroyQueue_.emplace_back(c);
}

void Engine::MarkPersistent(SceneObject* o) {
  if (!o) return;
  // LoadNow decides by the root's scene, so marking only the given object would not save it. The
  // whole tree is marked from the root down.
  SceneObject& r = o->root();
  std::function<void(SceneObject&)> mark = [&](SceneObject& x) {
    x.scene_ = SceneObject::kPersistentScene;
    for (auto& ch : x.children_) mark(*ch);
  };
  mark(r);
}

// Runs the OnEnd calls of a branch, children first, but frees nothing; that is up to the caller. A
// component whose OnCreate never ran gets no OnEnd, and destroyed_ is set first so a repeated call
// skips it.
void Engine::CallDestroy(SceneObject& o) {
  for (auto& ch : o.children_) CallDestroy(*ch);
  for (auto& c : o.components_) {
    if (c->destroyed_) continue;
    c->destroyed_ = true;
    if (c->created_) c->OnEnd();
  }
}

// Reads through raw component pointers, so it must run after components are marked destroyed and
// before they are freed. It also destroys coroutine frames, so it must not be called from inside a
// running routine.
void Engine::Compact() {
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  std::erase_if(routines_, [](const std::unique_ptr<RoutineRec>& r) {
    // The order of the tests matters: `host` may be read only once hostLife shows that it still
    // exists.
    if (r->dead || r->hostLife.expired() || r->host->destroyed_) {
      if (r->handle) r->handle.destroy();
      return true;
    }
    return false;
  });
}

// Works in a fixed order: OnEnd calls, routines marked, raw pointers dropped by Compact, and last
// the erase that frees the object with its branch.
void Engine::DestroyNow(SceneObject* o) {
  CallDestroy(*o);
  for (auto& r : routines_)
    if (IsInside(r->hostObject, o)) r->dead = true;
  Compact();
  auto& from = o->parent_ ? o->parent_->children_ : roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == o; });
  if (it != from.end()) from.erase(it);
}

// ---------------------------------------------------------------- routines

void Engine::StartRoutine(Component* host, Routine routine) {
  // Release hands the coroutine over, so from here each path must either destroy it or store it in
  // a record.
  Routine::Handle h = routine.Release();
  if (!h) return;
  if (!host || host->destroyed_ || !host->owner_->activeInTree()) {
    Log::Warning("Routine not started: its host '" + (host ? host->owner_->name : std::string("none")) +
                      "' is inactive.");
    h.destroy();
    return;
  }
  auto rec = std::make_unique<RoutineRec>();
  rec->handle = h;
  rec->host = host;
  rec->hostLife = host->Life();
  rec->hostObject = host->owner_;
  RoutineRec* raw = rec.get();
  // The record is stored before the first resume, so if the routine deactivates its own host while
  // running, OnDeactivated finds it and marks it dead.
  routines_.push_back(std::move(rec));
  Resume(*raw);
}

// Runs the routine to its next wait or its end. A finished one is marked dead, not freed, as
// RoutineStep may be in the middle of its loop.
bool Engine::Resume(RoutineRec& r) {
  Routine::Handle h = r.handle;
  h.resume();  // may start other routines: `r` stays valid, it is heap-allocated
  if (h.done()) r.dead = true;
  return !r.dead;
}

void Engine::RoutineStep() {
  // The count is taken once: routines started by a resumed one have already run to their first
  // wait, and are looked at again next frame.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineRec* r = routines_[i].get();
    if (r->dead || r->hostLife.expired()) continue;
    const WaitCondition& w = r->handle.promise().wait;
    bool due = false;
    switch (w.kind) {
      case WaitCondition::Kind::GameTime: due = time_ >= w.until - kTimeEpsilon; break;
      case WaitCondition::Kind::RealTime: due = realtime_ >= w.until - kTimeEpsilon; break;
      // The comparison is strict: a wait stamped with frame 7 is not due in frame 7, but first in
      // frame 8.
      case WaitCondition::Kind::NextFrame: due = frame_ > w.frame; break;
      // A missing predicate counts as met, so such a wait cannot hang the routine.
      case WaitCondition::Kind::Until: due = !w.predicate || w.predicate(); break;
    }
    if (due) Resume(*r);
  }
  std::erase_if(routines_, [](const std::unique_ptr<RoutineRec>& r) {
    if (r->dead || r->hostLife.expired()) {
      if (r->handle) r->handle.destroy();
      return true;
    }
    return false;
  });
}

// ---------------------------------------------------------------- tweens

void Engine::AddTween(std::unique_ptr<TweenRec> t) { tweens_.push_back(std::move(t)); }

int Engine::CountTweens(const SceneObject* o) const {
  int n = 0;
  for (auto& t : tweens_)
    if (t->target.Get() == o) ++n;
  return n;
}

void Engine::TweenStep() {
  // Tweens added by a `done` callback lie beyond this count and first advance next frame. `t`
  // stays valid while the list grows, because the records are on the heap.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenRec& t = *tweens_[i];
    if (t.finished) continue;
    // A tween finished through its shared state, or one whose target is gone, is dropped with
    // neither a last Apply nor its `done` call.
    if (t.state && t.state->finished) {
      t.finished = true;
      continue;
    }
    if (!t.target) {
      t.finished = true;
      continue;
    }
    t.elapsed += dt_;
    // Progress is capped at 1, so the last Apply gets the end of the curve exactly. With a
    // duration of 0.5, 0.1 elapsed gives 0.2 and 0.6 gives 1; a duration of zero ends on its first
    // step.
    float p = t.duration > 0 ? static_cast<float>(std::min(1.0, t.elapsed / t.duration)) : 1.0f;
    t.Apply(Evaluate(t.ease, p));
    if (p >= 1.0f) {
      t.finished = true;
      if (t.done) t.done();
    }
  }
  std::erase_if(tweens_, [](const std::unique_ptr<TweenRec>& t) { return t->finished; });
}

// ---------------------------------------------------------------- frame

template <class F>
void Engine::ForLive(F f) {
  // Components added during the pass are left out, and they would lack started_ anyway. Indexing
  // is needed because a callback may grow the vector.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->started_ && !c->destroyed_ && c->enabledInTree()) f(c);
  }
}

// A disabled component is passed over and tried again next frame, so its OnBegin comes when it is
// first found enabled. Components created by an OnBegin wait for the next frame.
void Engine::StartPending() {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c->started_ && c->created_ && !c->destroyed_ && c->enabledInTree()) {
      c->started_ = true;
      c->OnBegin();
    }
  }
}

void Engine::QueuePointer(PointerEvent e) { pointerQueue_.push_back(e); }
void Engine::QueueKey(Key key) { keyQueue_.push_back(key); }
void Engine::AddFrameStartHook(std::function<void()> hook) { frameStartHooks_.push_back(std::move(hook)); }
void Engine::AddFrameEndHook(std::function<void()> hook) { frameEndHooks_.push_back(std::move(hook)); }
void Engine::AddPhysicsStepHook(std::function<void(float)> hook) { physicsHooks_.push_back(std::move(hook)); }

SceneObject* Engine::HitTest(Vec2 world) const {
  SceneObject* best = nullptr;
  int bestOrder = 0;
  Visit(
      [&](SceneObject& o) {
        auto* col = o.Get<BoxCollider>();
        if (!col || !col->enabled || !col->OverlapPoint(world)) return;
        int order = SortingOrderOf(o);
        // On equal orders the object visited later wins: of two colliders at order 5, the one
        // further down the tree gets the press.
        if (!best || order >= bestOrder) {
          best = &o;
          bestOrder = order;
        }
      },
      false);
  return best;
}

namespace {
Button* ButtonAt(const Engine& e, Vec2 world) {
  Button* best = nullptr;
  int bestOrder = 0;
  e.Visit(
      [&](SceneObject& o) {
        auto* b = o.Get<Button>();
        if (!b || !b->clickable() || !b->OverlapPoint(world)) return;
        int order = SortingOrderOf(o);
        if (!best || order >= bestOrder) {
          best = b;
          bestOrder = order;
        }
      },
      false);
  return best;
}

// Extents are half sizes and the edges count: a centre of 10 with an extent of 2 takes 8 to 12.
// Depth is ignored.
bool Contains(const Bounds& b, Vec2 p) {
  Vec3 e = b.extents();
  return std::fabs(p.x - b.center.x) <= e.x && std::fabs(p.y - b.center.y) <= e.y;
}

bool PartOfButton(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p->Get<Button>()) return true;
  return false;
}

// The highest sorting order of the images under the point that take touches (see Image), or none.
std::optional<int> CoverAt(const Engine& e, Vec2 world) {
  std::optional<int> top;
  e.Visit(
      [&](SceneObject& o) {
        auto* image = o.Get<Image>();
        if (!image || image->letsTouchesThrough || !image->enabledInTree() || !Contains(image->bounds(), world)) return;
        // A button's own picture, or one nested below it, must not count as cover, or it could
        // block its own button.
        if (PartOfButton(o)) return;
        if (!top || image->sortingOrder > *top) top = image->sortingOrder;
      },
      false);
  return top;
}

// Any active widget under the point: a button (usable or not), a picture or a label. A touch there belongs
// to the user interface, not to the game under it.
bool WidgetAt(const Engine& e, Vec2 world) {
  bool found = false;
  e.Visit(
      [&](SceneObject& o) {
        if (found) return;
        if (auto* b = o.Get<Button>(); b && b->enabledInTree() && b->OverlapPoint(world)) found = true;
        else if (auto* i = o.Get<Image>(); i && !i->letsTouchesThrough && i->enabledInTree() && Contains(i->bounds(), world))
          found = true;
        else if (auto* t = o.Get<Text>(); t && t->enabledInTree() && Contains(t->bounds(), world)) found = true;
      },
      false);
  return found;
}

}  // namespace

namespace {
constexpr float kTapSlop = 24;  // screen pixels a tap may wander and still be a tap, not a drag
constexpr const char* kGlowName = "TapGlow";
constexpr Color kGlowColor{1, 0.9f, 0.3f, 1};
constexpr float kGlowGrowth = 1.8f;
}  // namespace

void Engine::DeliverRelease(SceneObject& hit) {
  // Looping by index stays valid if a callback adds components; removed ones keep their slot until
  // the end of the frame and are skipped here.
  for (size_t i = 0; i < hit.components_.size(); ++i) {
    Component* c = hit.components_[i].get();
    if (!c->destroyed_ && c->enabledInTree()) c->OnRelease();
  }
}

void Engine::EndCarry() {
  if (SceneObject* glow = carry_.glow.Get()) Destroy(glow);
  carry_ = {};
}

// A press while something is carried puts it down: the pointer moves to the tap (the piece follows it this
// frame) and nothing under the finger is pressed, not even a button: the tap is the carried piece's drop.
bool Engine::CarryPress() {
  // If the carried object has been destroyed meanwhile, the carry is cleared and this press is
  // handled as an ordinary one.
  if (!carry_.held || !carry_.object) {
    if (carry_.held) EndCarry();
    return false;
  }
  carry_.putting = true;
  carry_.putFrame = frame_;
  return true;
}

// Returns true when the release was the carry's own: held back (a pick-up tap) or due next frame.
bool Engine::CarryRelease(Vec2 screen) {
  if (carry_.putting) {
    carry_.putting = false;
    // Press and release may arrive in one frame. Then frame_ equals putFrame, the release stays
    // due, and InputPhase delivers it next frame.
    carry_.releaseDue = true;
    // The piece has had a frame to follow the pointer to the tap: let it go now, else at the next frame.
    if (frame_ > carry_.putFrame) ReleaseCarried();
    return true;
  }
  SceneObject* hit = pressed_.Get();
  if (!Input::tapMode() || !hit) return false;
  const bool carried = std::any_of(hit->components_.begin(), hit->components_.end(), [](const auto& c) {
    return !c->destroyed_ && c->enabledInTree() && c->CarriedByTaps();
  });
  if (!carried) return false;
  const Vec2 moved = screen - carry_.pressedAt;
  // The distance is measured in a straight line: a move of (12, 16) is 20 pixels and still a tap,
  // while (15, 20) is 25 and a drag, whose release goes out normally.
  if (std::hypot(moved.x, moved.y) > kTapSlop) return false;  // dragged: dropped as a drag is
  // Clearing pressed_ holds back this tap's OnRelease; ReleaseCarried sends it after the put-down
  // tap.
  pressed_ = nullptr;
  carry_.object = Ref<SceneObject>(hit);
  carry_.held = true;
  // It glows while it waits for its place: a soft halo under its picture.
  Sprite* picture = hit->FindInChildren<Sprite>();
  SceneObject& glow = hit->CreateChild(kGlowName);
  auto* halo = glow.Add<Sprite>();
  const Vec2 size = picture ? picture->size : Vec2{1, 1};
  halo->SetSprite(MakeSprite("shape:glow", size * kGlowGrowth));
  halo->color = kGlowColor;
  // One order below the picture, so a picture at 5 gets its halo at 4. Without a picture the halo
  // has order -1 and is sized from a 1 by 1 square.
  halo->sortingOrder = (picture ? picture->sortingOrder : 0) - 1;
  carry_.glow = Ref<SceneObject>(&glow);
  return true;
}

void Engine::ReleaseCarried() {
  // The reference is copied first because EndCarry wipes carry_. Ending the carry before the
  // callbacks also lets them start from a clean state.
  Ref<SceneObject> object = carry_.object;
  EndCarry();
  if (SceneObject* o = object.Get()) DeliverRelease(*o);
}

void Engine::InputPhase() {
  // A put-down tap lifted in the frame it went down: the piece has followed the pointer since, now it goes.
  if (carry_.releaseDue && frame_ > carry_.putFrame) ReleaseCarried();
  if (carry_.held && !carry_.object) EndCarry();
  for (Key k : keyQueue_)
    if (k == Key::Back) backDown = true;
  keyQueue_.clear();
  // The finger of the last frame: lifted ones are gone, held ones stand still unless an event says otherwise.
  if (finger.phase == Finger::Phase::Up || finger.phase == Finger::Phase::Lost) finger = {};
  else if (finger.phase != Finger::Phase::None) finger.phase = Finger::Phase::Holding;
  // Drains the whole queue, so a quick tap can set both mouseDown and mouseUp in one frame, while
  // the finger then shows just its last phase, Up.
  while (!pointerQueue_.empty()) {
    PointerEvent e = pointerQueue_.front();
    pointerQueue_.pop_front();
    mousePos = {e.screen.x, e.screen.y, 0};
    const Vec3 worldPoint = Camera::ScreenToWorld(mousePos);
    const Vec2 world = worldPoint.xy();
    switch (e.phase) {
      case PointerEvent::Phase::Press: {
        mouseDown = true;
        mouseHeld = true;
        finger.phase = Finger::Phase::Down;
        finger.position = e.screen;
        finger.onWidget = WidgetAt(*this, world);
        // A carried piece goes down where the tap is, as a dragged one is let go there, buttons or not.
        if (CarryPress()) {
          pressedButton_ = nullptr;
          break;
        }
        // A picture drawn over a button or a collider takes the press itself (a modal panel's backdrop).
        const std::optional<int> cover = CoverAt(*this, world);
        // Only a strictly higher picture covers: one at order 10 blocks a button at 5 but not one
        // at 10.
        auto covered = [&cover](const SceneObject& o) { return cover && *cover > SortingOrderOf(o); };
        Button* b = ButtonAt(*this, world);
        if (b && !covered(b->owner())) {
          pressedButton_ = Ref<Component>(b);
          pressed_ = nullptr;
          break;
        }
        pressedButton_ = nullptr;
        // A button under the point keeps colliders from being pressed even when the button itself
        // is covered.
        SceneObject* hit = b ? nullptr : HitTest(world);
        if (hit && covered(*hit)) hit = nullptr;
        pressed_ = Ref<SceneObject>(hit);
        carry_.pressedAt = e.screen;
        if (hit) {
          const PointerPress press{e.screen, worldPoint};
          for (size_t i = 0; i < hit->components_.size(); ++i) {
            Component* c = hit->components_[i].get();
            if (!c->destroyed_ && c->enabledInTree()) c->OnPointerPress(press);
          }
        }
        break;
      }
      case PointerEvent::Phase::Move:
        if (finger.phase != Finger::Phase::None) {
          // A finger that went down this frame stays Down when it also moves, so frame code does
          // not miss the start of the touch.
          if (finger.phase != Finger::Phase::Down) finger.phase = Finger::Phase::Moving;
          finger.position = e.screen;
        }
        break;
      case PointerEvent::Phase::Release: {
        mouseUp = true;
        mouseHeld = false;
        if (finger.phase != Finger::Phase::None) {
          finger.phase = Finger::Phase::Up;
          finger.position = e.screen;
        }
        // The reference is null if the button was destroyed since the press. Letting go outside
        // the button drops the click, and the reference is cleared before Click runs code that may
        // change the scene.
        if (auto* b = dynamic_cast<Button*>(pressedButton_.Get())) {
          pressedButton_ = nullptr;
          if (b->OverlapPoint(world)) b->Click();
        }
        // The carry is asked first; if it claims the release, the pressed object gets no OnRelease
        // now.
        if (CarryRelease(e.screen)) break;
        if (SceneObject* hit = pressed_.Get()) {
          pressed_ = nullptr;
          DeliverRelease(*hit);
        }
        break;
      }
    }
  }
}

void Engine::RequestLoad(int buildIndex) { loads_.push_back({buildIndex, {}}); }
void Engine::RequestLoad(const std::string& name) { loads_.push_back({-1, name}); }

std::shared_ptr<SceneLoad> Engine::RequestLoadAsync(int buildIndex) {
  auto op = std::make_shared<SceneLoad>();
  op->buildIndex_ = buildIndex;
  // The load completes no earlier than 0.25 game seconds from now. An unknown scene returns an
  // operation that is already done, with nothing queued.
  op->loadedAt_ = time_ + kAsyncLoadSeconds;
  if (!FindScene(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build.");
    op->done_ = true;
    return op;
  }
  asyncLoads_.push_back(op);
  return op;
}

void Engine::LoadNow(const SceneInfo& info) {
  // Unload the scene: every root object not marked to survive.
  std::vector<SceneObject*> doomed;
  for (auto& r : roots_)
    if (r->scene_ != SceneObject::kPersistentScene) doomed.push_back(r.get());
  // All OnEnd calls run before anything is freed, so they can still reach other objects of the old
  // scene. The list was copied first because a callback may add roots.
  for (SceneObject* o : doomed) CallDestroy(*o);
  for (auto& r : routines_)
    if (r->hostObject->root().scene_ != SceneObject::kPersistentScene) r->dead = true;
  Compact();
  std::erase_if(roots_, [](const std::unique_ptr<SceneObject>& r) { return r->scene_ != SceneObject::kPersistentScene; });

  // The new id is set before the build, so the roots it creates carry it. `first` is taken after
  // Compact, since compacting would shift the index.
  currentSceneId_ = ++sceneCounter_;
  active_ = {info.buildIndex, info.name};
  size_t first = components_.size();
  ++building_;
  if (info.build) info.build();
  --building_;
  Trace::Scene(info.buildIndex, info.name);
  RunOnCreateFrom(first);
  sceneLoaded_.Call(active_);
}

void Engine::EndOfFrame() {
  // Timed destroys that are due join this frame's destroys.
  for (auto& td : timedDestroys_)
    if (td.target && time_ >= td.at - kTimeEpsilon) RequestDestroy(td.target.Get(), 0);
  std::erase_if(timedDestroys_, [&](const TimedDestroy& td) { return !td.target || td.target->destroyPending_; });

  // An OnEnd may request more destroys, so the queues are drained in rounds. After 16 rounds the
  // rest waits for the next frame, which keeps an endless chain from freezing this one.
  for (int guard = 0; guard < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
    auto comps = std::move(componentDestroyQueue_);
    // A moved-from vector has no guaranteed content, so it is cleared before callbacks refill it.
    componentDestroyQueue_.clear();
    for (const Ref<Component>& ref : comps) {
      Component* c = ref.Get();
      if (!c || c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->created_) c->OnEnd();
      // Compact drops the raw pointer from components_ and must come before the erase below, which
      // frees the component.
      Compact();
      auto& list = c->owner_->components_;
      std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : queue)
      if (SceneObject* o = ref.Get()) DestroyNow(o);
  }

  for (auto& op : asyncLoads_) {
    if (op->done_) continue;
    if (time_ >= op->loadedAt_ - kTimeEpsilon) {
      // Progress stays at 0.9 until activation is allowed. The request then joins loads_ and is
      // served further down in this same frame.
      op->progress_ = 0.9f;
      if (op->allowActivation) {
        loads_.push_back({op->buildIndex_, {}});
        op->done_ = true;
        op->progress_ = 1.0f;
      }
    } else {
      // Rises evenly from 0 to 0.9: with 0.15 of the 0.25 seconds left, it is 0.9 * (1 - 0.6) =
      // 0.36.
      op->progress_ = static_cast<float>(0.9 * (1.0 - (op->loadedAt_ - time_) / kAsyncLoadSeconds));
    }
  }
  std::erase_if(asyncLoads_, [](const std::shared_ptr<SceneLoad>& op) { return op->done_; });

  // Loads in request order; a load's own start-up may request more, handled next frame.
  auto loads = std::move(loads_);
  loads_.clear();
  for (auto& req : loads) {
    const SceneInfo* info = req.buildIndex >= 0 ? FindScene(req.buildIndex) : FindScene(req.name);
    if (!info) {
      Log::Error(req.buildIndex >= 0
                          ? "Scene with build index " + std::to_string(req.buildIndex) + " is not in the build."
                          : "Scene '" + req.name + "' is not in the build.");
      continue;
    }
    LoadNow(*info);
  }
}

void Engine::Step(double dt) {
  ++frame_;
  dt_ = static_cast<float>(dt);
  time_ += dt;
  realtime_ += dt;
  mouseDown = mouseUp = backDown = false;
  for (size_t i = 0; i < frameStartHooks_.size(); ++i) frameStartHooks_[i]();

  StartPending();

  fixedAccumulator_ += dt;
  int steps = 0;
  // Spends whole steps and carries the rest over. At 1/60 s per frame the first frame runs no
  // step, the second has 0.0333 and runs one, and six frames give five steps in all.
  while (fixedAccumulator_ >= kFixedStep - kTimeEpsilon && steps < kMaxFixedStepsPerFrame) {
    // Counted before the callbacks, so stepTime already gives the end of the step they run in.
    ++steps_;
    ForLive([](Component* c) { c->OnPhysicsStep(); });
    for (auto& h : physicsHooks_) h(static_cast<float>(kFixedStep));
    physics_->Step(static_cast<float>(kFixedStep));
    physics_->Deliver();
    fixedAccumulator_ -= kFixedStep;
    ++steps;
  }
  // A frame of 0.5 s runs 8 steps worth 0.16 s and forgets the other 0.34 s, so stepTime can fall
  // behind game time.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;  // too far behind: drop the backlog

  InputPhase();
  ForLive([](Component* c) { c->OnFrame(); });
  RoutineStep();
  ForLive([](Component* c) { c->OnLateFrame(); });
  TweenStep();
  EndOfFrame();
  for (size_t i = 0; i < frameEndHooks_.size(); ++i) frameEndHooks_[i]();
}

// Multiplying a whole count avoids the drift of a running sum: 50 steps give 1 second.
double Engine::stepTime() const { return static_cast<double>(steps_) * kFixedStep; }

float Engine::stepBlend() const {
  // A leftover of 0.005 gives 0.25. The clamp is needed because the epsilon in Step can leave the
  // accumulator a hair below zero.
  return static_cast<float>(std::clamp(fixedAccumulator_ / kFixedStep, 0.0, 1.0));
}

// `dt` must be positive, or time never advances and the loop ends only on a quit request.
void Engine::RunUntil(double seconds, double dt) {
  while (time_ < seconds - kTimeEpsilon && !quitRequested) Step(dt);
}

// ---------------------------------------------------------------- dump

void Engine::DumpTree(std::ostream& out) const {
  // Numbers are formatted in a separate stream with fixed digits, so the text does not depend on
  // the caller's settings for `out`.
  auto v3 = [](Vec3 v) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(3) << "(" << v.x << "," << v.y << "," << v.z << ")";
    return s.str();
  };
  std::function<void(const SceneObject&, int)> walk = [&](const SceneObject& o, int depth) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << o.name << " tag=" << o.tag
        << " active=" << (o.active() ? 1 : 0) << " local=" << v3(o.transform.localPosition)
        << " world=" << v3(o.transform.position()) << " scale=" << v3(o.transform.localScale);
    Color c{};
    bool hasColor = false;
    // Sprite and Image come before the general Drawable because only they supply a colour; the
    // first match decides what is printed.
    if (auto* r = o.Get<Sprite>()) {
      out << " order=" << r->sortingOrder;
      c = r->color;
      hasColor = true;
    } else if (auto* img = o.Get<Image>()) {
      out << " order=" << img->sortingOrder;
      c = img->color;
      hasColor = true;
    } else if (auto* rr = o.Get<Drawable>()) {
      out << " order=" << rr->sortingOrder;
    }
    if (hasColor) {
      std::ostringstream s;
      s << std::fixed << std::setprecision(3) << " color=(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
      out << s.str();
    }
    out << "\n";
    for (auto& ch : o.children_) walk(*ch, depth + 1);
  };
  out << "# t=" << std::fixed << std::setprecision(4) << time_ << " scene=" << active_.buildIndex << " \""
      << active_.name << "\"\n";
  for (auto& r : roots_) walk(*r, 0);
}

}  // namespace Kinnoli
