// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/media/hint.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/render.h"
#include "platform/core/ui.h"

namespace Kinnoli::Headless {
namespace {

constexpr double kTimeEpsilon = 1e-9;
constexpr int kTapFrames = 3;            // a tap's release follows its press this many frames later
constexpr double kSceneSettle = 1.0;     // a child looks at a new scene before touching it
constexpr double kTargetStill = 0.5;     // a moving target (the boat sailing in) is not aimed at
constexpr double kPieceStill = 1.2;      // a piece that just moved (coming in, or back from a miss) is let be
constexpr double kDragSeconds = 0.6;
constexpr double kCarrySeconds = 0.5;  // tap mode: from the tap that picks a piece up to the one on its place
constexpr float kThinkMin = 0.7f, kThinkMax = 1.4f;
constexpr double kWrongFirstTry = 0.25;
constexpr float kWrongDistance = 3;      // world units a wrong drop lands at least from the target
constexpr float kReachMargin = 0.5f;     // and this much beyond the reach the hint gives
constexpr float kViewMargin = 0.5f;      // wrong drops stay this far inside the view
constexpr float kMoved = 1e-4f;
constexpr double kLeaveAfter = 8.0;      // nothing left to do this long: take the scene's way out
constexpr double kAfterGameOver = 7.0;   // the egg's own transition comes 6 s after the tap

bool Done(const PlayHint& h) { return h.done && h.done(); }
bool Ready(const PlayHint& h) { return !h.ready || h.ready(); }
constexpr float kSlideMin = 0.3f, kSlideMax = 0.7f;  // seconds a slide along a rim takes

// A piece still growing into view, or with its collider off, cannot be picked up yet.
bool Pressable(const SceneObject& piece) {
  if (auto* col = piece.FindInChildren<BoxCollider>(); col && !col->enabled) return false;
  return piece.transform.worldScale().x >= 0.5f;
}

std::vector<PlayHint*> Hints(PlayHint::Kind kind) {
  std::vector<PlayHint*> out;
  for (PlayHint* h : PlayHint::Active())
    if (h->kind == kind && h->enabledInTree()) out.push_back(h);
  return out;
}

template <class T>
T* Pick(const std::vector<T*>& from) {
  return from[static_cast<size_t>(Random::Range(0, static_cast<int>(from.size())))];
}

std::string PointText(Vec3 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y));
  return buf;
}

}  // namespace

std::vector<std::string> BuiltEntries() {
  std::vector<std::string> out;
  for (PlayHint* h : PlayHint::Active())
    if (h->kind == PlayHint::Kind::MenuEntry && h->built) out.push_back(h->entry);
  return out;
}

Vec2 WorldToScreen(const Engine&, Vec3 world) { return Camera::WorldToScreen(world).xy(); }

Vec3 PressPoint(const SceneObject& object) {
  if (object.Get<Button>()) return object.transform.position();
  // Its own collider first; a piece whose collider sits on a child is pressed there.
  if (auto* col = object.FindInChildren<BoxCollider>())
    return col->transform().LocalToWorld({col->offset.x, col->offset.y, 0});
  return object.transform.position();
}

// ---------------------------------------------------------------- gestures

void Gestures::Click(Vec2 screen) {
  engine_.QueuePointer({PointerEvent::Phase::Press, screen});
  engine_.QueuePointer({PointerEvent::Phase::Release, screen});
}

void Gestures::Tap(Vec2 screen) {
  engine_.QueuePointer({PointerEvent::Phase::Press, screen});
  Live g;
  g.to = screen;
  g.releaseFrame = engine_.frame() + kTapFrames;
  live_.push_back(g);
}

void Gestures::Drag(Vec2 from, Vec2 to, double seconds) {
  engine_.QueuePointer({PointerEvent::Phase::Press, from});
  Live g;
  g.drag = true;
  g.from = from;
  g.to = to;
  g.start = engine_.time();
  g.seconds = seconds;
  live_.push_back(g);
}

void Gestures::Step() {
  const double now = engine_.time();
  std::vector<Live> still;
  for (Live& g : live_) {
    if (!g.drag) {
      if (engine_.frame() < g.releaseFrame) {
        still.push_back(g);
        continue;
      }
      engine_.QueuePointer({PointerEvent::Phase::Release, g.to});
      continue;
    }
    if (g.arrived) {
      engine_.QueuePointer({PointerEvent::Phase::Release, g.to});
      continue;
    }
    const double elapsed = now - g.start;
    if (elapsed < g.seconds - kTimeEpsilon) {
      const float k = static_cast<float>(elapsed / g.seconds);
      engine_.QueuePointer({PointerEvent::Phase::Move, g.from + (g.to - g.from) * k});
    } else {
      engine_.QueuePointer({PointerEvent::Phase::Move, g.to});
      g.arrived = true;
    }
    still.push_back(g);
  }
  live_ = std::move(still);
}

// ---------------------------------------------------------------- autoplayer

Autoplayer::Autoplayer(Engine& engine, std::string entry)
    : engine_(engine), entry_(std::move(entry)), gestures_(engine) {
  // The listener goes with this object: its handle is a member.
  loadListener_ = engine.AddSceneLoaded([loads = loads_, e = &engine](const ActiveScene&) {
    ++loads->count;
    loads->at = e->time();
  });
}

void Autoplayer::Step() {
  gestures_.Step();
  if (stopped_) return;
  const double now = engine_.time();
  if (loads_->count != seenLoads_) {
    seenLoads_ = loads_->count;
    nextActAt_ = std::max(nextActAt_, loads_->at + kSceneSettle);
    watches_.clear();
    idleSince_ = -1;  // a new scene has not yet shown what it offers
    over_ = false;
    putDown_ = {};
  }
  // A piece picked up by a tap waits for its second tap before anything else is done.
  if (putDown_.due) {
    if (now >= putDown_.at - kTimeEpsilon && gestures_.Idle()) {
      putDown_.due = false;
      gestures_.Tap(putDown_.screen);
      Pause((kTapFrames + 1) * static_cast<double>(engine_.deltaTime()));  // the release goes out a frame later
    }
    return;
  }
  TrackTargets(now);
  CheckGameOver(now);
  if (now < nextActAt_ - kTimeEpsilon || !gestures_.Idle()) return;
  if (leaveAt_ >= 0) {  // a game is over: back to the menu, playing nothing on the way
    if (!Hints(PlayHint::Kind::MenuEntry).empty()) {
      leaveAt_ = -1;
    } else if (Hints(PlayHint::Kind::Leave).empty()) {
      leaveAt_ = -1;  // no way out here: play on
    } else {
      if (now >= leaveAt_ - kTimeEpsilon) TryLeave();
      return;
    }
  }
  if (Watching()) return;
  if (TryTap() || TrySlide() || TryDrag() || TryMenu()) {
    idleSince_ = -1;
    return;
  }
  if (idleSince_ < 0) idleSince_ = now;
  if (now - idleSince_ >= kLeaveAfter - kTimeEpsilon && TryLeave()) idleSince_ = -1;
}

void Autoplayer::CheckGameOver(double now) {
  if (over_) return;
  bool any = false;
  for (PlayHint* h : PlayHint::Active()) {
    if (!h->finale || !h->enabledInTree()) continue;
    if (!Done(*h)) return;
    any = true;
  }
  if (!any) return;
  over_ = true;
  ++games_;
  Log::Info("autoplay: game " + std::to_string(games_) + " over: " + current_);
  if (entry_.empty()) leaveAt_ = now + kAfterGameOver;
  if (onGameOver) onGameOver(current_, games_);
}

bool Autoplayer::Watching() {
  for (PlayHint* h : Hints(PlayHint::Kind::Watch)) {
    if (Done(*h)) continue;
    if (!watching_) Log::Info("autoplay: watch " + h->owner().name);
    watching_ = true;
    return true;
  }
  watching_ = false;
  return false;
}

bool Autoplayer::TryLeave() {
  std::vector<PlayHint*> ways = Hints(PlayHint::Kind::Leave);
  if (ways.empty()) return false;
  SceneObject& o = ways.front()->owner();
  const std::string verb = Press(o);
  Log::Info("autoplay: nothing left here; " + verb + " " + o.name);
  return true;
}

void Autoplayer::Pause(double actionSeconds) {
  nextActAt_ = engine_.time() + actionSeconds + static_cast<double>(Random::Range(kThinkMin, kThinkMax));
}

std::string Autoplayer::Press(SceneObject& object) {
  const Vec2 at = WorldToScreen(engine_, PressPoint(object));
  if (object.Get<Button>()) {
    gestures_.Click(at);
    Pause(0);
    return "click";
  }
  gestures_.Tap(at);
  Pause(kTapFrames * static_cast<double>(engine_.deltaTime()));
  return "tap";
}

bool Autoplayer::TryTap() {
  std::vector<PlayHint*> ready;
  for (PlayHint* h : Hints(PlayHint::Kind::Tap)) {
    if (Done(*h) || !Ready(*h)) continue;
    // A greyed-out button does nothing however often it is pressed.
    if (auto* b = h->Get<Button>(); b && !b->clickable()) continue;
    ready.push_back(h);
  }
  if (ready.empty()) return false;
  SceneObject& o = Pick(ready)->owner();
  const std::string verb = Press(o);
  Log::Info("autoplay: " + verb + " " + o.name);
  return true;
}

bool Autoplayer::TrySlide() {
  std::vector<PlayHint*> ready;
  for (PlayHint* h : Hints(PlayHint::Kind::Slide))
    if (!Done(*h) && Ready(*h)) ready.push_back(h);
  if (ready.empty()) return false;
  PlayHint* h = Pick(ready);
  auto along = [&](float k) { return h->slideFrom + (h->slideTo - h->slideFrom) * k; };
  const Vec2 from = along(Random::Range(0.0f, 1.0f));
  const Vec2 to = along(Random::Range(0.0f, 1.0f));
  const double seconds = static_cast<double>(Random::Range(kSlideMin, kSlideMax));
  Log::Info("autoplay: slide on " + h->owner().name + " to " + PointText({to.x, to.y, 0}));
  gestures_.Drag(WorldToScreen(engine_, {from.x, from.y, 0}), WorldToScreen(engine_, {to.x, to.y, 0}), seconds);
  Pause(seconds + static_cast<double>(engine_.deltaTime()));
  return true;
}

bool Autoplayer::TryDrag() {
  const double now = engine_.time();
  std::vector<PlayHint*> ready;
  for (PlayHint* h : Hints(PlayHint::Kind::Drag)) {
    SceneObject* target = h->target.Get();
    if (Done(*h) || !target || !target->activeInTree() || (h->ready && !h->ready())) continue;
    if (!Pressable(h->owner()) || !InView(target->transform.position()) || !InView(PressPoint(h->owner()))) continue;
    // Neither a target nor a piece still coming in is aimed at.
    if (StillFor(*target, now) >= kTargetStill - kTimeEpsilon &&
        StillFor(h->owner(), now) >= kPieceStill - kTimeEpsilon)
      ready.push_back(h);
  }
  if (ready.empty()) return false;
  PlayHint* h = Pick(ready);
  SceneObject& piece = h->owner();
  SceneObject& target = *h->target.Get();

  std::erase_if(tried_, [](const Ref<SceneObject>& r) { return !r; });
  const bool firstTry = std::none_of(tried_.begin(), tried_.end(), [&](const Ref<SceneObject>& r) {
    return r.Get() == &piece;
  });
  if (firstTry) tried_.emplace_back(&piece);

  Vec3 to = target.transform.position();
  const char* verb = Input::tapMode() ? "carry " : "drag ";  // carried: one tap on the piece, one on the spot
  if (firstTry && Random::Value() < kWrongFirstTry) {
    to = WrongSpot(*h);
    Log::Info(std::string("autoplay: ") + verb + piece.name + " to a wrong spot " + PointText(to));
  } else {
    Log::Info(std::string("autoplay: ") + verb + piece.name + " to " + target.name);
  }
  if (Input::tapMode()) {  // tap the piece, then its place: the game sees the same press and release
    gestures_.Tap(WorldToScreen(engine_, PressPoint(piece)));
    putDown_ = {true, WorldToScreen(engine_, to), now + kCarrySeconds};
    return true;
  }
  gestures_.Drag(WorldToScreen(engine_, PressPoint(piece)), WorldToScreen(engine_, to), kDragSeconds);
  Pause(kDragSeconds + static_cast<double>(engine_.deltaTime()));  // the release comes a frame after arriving
  return true;
}

bool Autoplayer::TryMenu() {
  const std::vector<PlayHint*> entries = Hints(PlayHint::Kind::MenuEntry);
  if (entries.empty()) return false;
  PlayHint* pick = nullptr;
  if (!entry_.empty()) {
    for (PlayHint* h : entries)
      if (h->entry == entry_) pick = h;
    if (!pick) {
      Log::Error("autoplay: no menu entry \"" + entry_ + "\" in scene \"" + engine_.activeScene().name +
                      "\"; autoplay stops");
      stopped_ = true;
      return false;
    }
  } else {
    std::vector<PlayHint*> built;
    for (PlayHint* h : entries)
      if (h->built) built.push_back(h);
    if (built.empty()) return false;
    pick = built[static_cast<size_t>(menuTurn_++) % built.size()];
  }
  if (onMenu) onMenu(games_);
  current_ = pick->entry;
  const std::string verb = Press(pick->owner());
  Log::Info("autoplay: menu " + pick->entry + " (" + verb + " " + pick->owner().name + ")");
  return true;
}

bool Autoplayer::InView(Vec3 world) const {
  const Vec2 p = WorldToScreen(engine_, world);
  return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(engine_.screenWidth()) &&
         p.y <= static_cast<float>(engine_.screenHeight());
}

Vec3 Autoplayer::WrongSpot(const PlayHint& hint) const {
  const Vec3 target = hint.target->transform.position();
  std::vector<Vec2> accepting{target.xy()};
  for (const Ref<SceneObject>& o : hint.alsoAccepts)
    if (o) accepting.push_back(o->transform.position().xy());
  Vec2 centre{0, 0};
  float halfH = Camera{}.orthographicSize;
  if (Camera* cam = MainCamera()) {
    centre = cam->transform().position().xy();
    halfH = cam->orthographicSize;
  }
  const float halfW = halfH * static_cast<float>(engine_.screenWidth()) / static_cast<float>(engine_.screenHeight());
  const Vec2 lo{centre.x - std::max(0.0f, halfW - kViewMargin), centre.y - std::max(0.0f, halfH - kViewMargin)};
  const Vec2 hi{centre.x + std::max(0.0f, halfW - kViewMargin), centre.y + std::max(0.0f, halfH - kViewMargin)};
  auto distance = [&](Vec2 p) { return std::hypot(p.x - target.x, p.y - target.y); };
  // Past the reach on one axis at least, from every place that would take the piece.
  auto missesAll = [&](Vec2 p) {
    for (Vec2 a : accepting)
      if (std::fabs(p.x - a.x) <= hint.reach + kReachMargin && std::fabs(p.y - a.y) <= hint.reach + kReachMargin)
        return false;
    return true;
  };
  for (int i = 0; i < 32; ++i) {
    const Vec2 p{Random::Range(lo.x, hi.x), Random::Range(lo.y, hi.y)};
    if (distance(p) >= kWrongDistance && missesAll(p)) return {p.x, p.y, target.z};
  }
  // A cramped view: the corner farthest from the target is as wrong as it gets.
  Vec2 best = lo;
  for (Vec2 c : {Vec2{lo.x, lo.y}, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}, Vec2{hi.x, hi.y}})
    if (distance(c) > distance(best)) best = c;
  return {best.x, best.y, target.z};
}

void Autoplayer::TrackTargets(double now) {
  std::erase_if(watches_, [](const Watch& w) { return !w.object; });
  for (PlayHint* h : Hints(PlayHint::Kind::Drag))
    for (SceneObject* watched : {h->target.Get(), &h->owner()}) Track(watched, now);
}

void Autoplayer::Track(SceneObject* watched, double now) {
  if (!watched) return;
  const Vec3 p = watched->transform.position();
  auto it = std::find_if(watches_.begin(), watches_.end(), [&](const Watch& w) { return w.object.Get() == watched; });
  if (it == watches_.end()) {
    watches_.push_back({Ref<SceneObject>(watched), p, now});
  } else if (std::fabs(p.x - it->last.x) > kMoved || std::fabs(p.y - it->last.y) > kMoved) {
    it->last = p;
    it->stillSince = now;
  }
}

double Autoplayer::StillFor(const SceneObject& target, double now) const {
  for (const Watch& w : watches_)
    if (w.object.Get() == &target) return now - w.stillSince;
  return 0;
}

}  // namespace Kinnoli::Headless
