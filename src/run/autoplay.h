// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer gestures spread over frames (taps, drags), and the autoplayer that plays like a child from PlayHints.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/listeners.h"
#include "platform/core/math.h"

namespace Kinnoli {
class Engine;
class PlayHint;
class SceneObject;
}  // namespace Kinnoli

namespace Kinnoli::Headless {

/// World point to screen pixels (origin bottom-left) through MainCamera(), or the engine's default view
/// (orthographic size 5 centred on the origin) when there is no main camera.
Vec2 WorldToScreen(const Engine& engine, Vec3 world);

/// The built entries of the menu in the active scene, in menu order: its MenuEntry hints with `built` set.
std::vector<std::string> BuiltEntries();

/// Where a finger goes to press `object`, world units: its Button's centre, else the centre of its collider
/// (its own, else the first in its active children), else its position.
Vec3 PressPoint(const SceneObject& object);

/// Gestures in flight. Each call queues the gesture's first events on the engine at once; Step(), called at
/// the start of every later frame (before the input step), queues the rest.
class Gestures {
 public:
  explicit Gestures(Engine& engine) : engine_(engine) {}
  /// Press and release at `screen` (pixels), both in this frame.
  void Click(Vec2 screen);
  /// Press at `screen` now, release at the same point 3 frames later.
  void Tap(Vec2 screen);
  /// Press at `from` now; every later frame a move along the straight line, reaching `to` once `seconds`
  /// of game time have passed; the release at `to` follows in the next frame, so the game sees the pointer
  /// arrive while it is still held. Pixels.
  void Drag(Vec2 from, Vec2 to, double seconds);
  /// Queues this frame's events of the gestures in flight.
  void Step();
  /// True when no gesture is waiting for a later frame.
  bool Idle() const { return live_.empty(); }

 private:
  struct Live {
    bool drag = false;
    bool arrived = false;  // drags: the last move went out, the release is next
    Vec2 from, to;
    double start = 0, seconds = 0;  // drags: game time of the press, duration
    long long releaseFrame = 0;     // taps
  };
  Engine& engine_;
  std::vector<Live> live_;
};

/// Plays like a child, reading only PlayHint components. Call Step() at the start of every frame, after the
/// clock advanced. Every choice it makes draws from Random, so a seeded run repeats exactly.
///
/// While a Watch hint is not done, it does nothing in the scene (it looks).
/// One action per think pause (0.7-1.4 s of game time after the action ends; 1 s after a scene change).
/// Hints that are not ready (PlayHint::ready) wait. In order of preference: tap (or click) an unfinished Tap
/// hint; slide a finger along an unfinished Slide hint's segment between two random points and lift it;
/// drag an unfinished, ready Drag hint's piece to its target once the target has stood still for 0.5 s and
/// the piece for 1.2 s, with both on the screen and the piece grown in (the first try of a piece goes to a
/// wrong spot with probability 1/4; in tap mode it taps the piece and, half a second later, the spot); in a menu, press `entry`'s MenuEntry hint, or without an entry the
/// built entries in turn.
/// Each action is logged as an info line ("autoplay: ...").
/// A game is over once every finale hint of its scene is done ("autoplay: game N over: ENTRY"); without a
/// named entry the autoplayer then lets the scene's own way on run for 7 s and takes the Leave hint back to
/// the menu, where the next built entry is its turn.
class Autoplayer {
 public:
  /// `entry` empty = cycle through the built menu entries. Listens for scene loads on `engine`.
  Autoplayer(Engine& engine, std::string entry);
  /// Acts when the pause is over: queues pointer events on the engine, logs the action.
  void Step();
  /// False once it gave up (the named menu entry does not exist); it then does nothing.
  bool playing() const { return !stopped_; }
  /// Games over so far.
  int gamesOver() const { return games_; }
  /// Called at each game over with the entry last pressed in a menu and the count so far.
  std::function<void(const std::string& entry, int games)> onGameOver;
  /// Called each time a menu entry is about to be pressed, with the count of games over so far.
  std::function<void(int games)> onMenu;

 private:
  struct Watch {  // a drag target and since when it has not moved
    Ref<SceneObject> object;
    Vec3 last;
    double stillSince = 0;
  };
  void CheckGameOver(double now);
  bool Watching();  // an unfinished Watch hint holds every action back
  bool TryTap();
  bool TrySlide();
  bool TryDrag();
  bool TryMenu();
  bool TryLeave();
  // Clicks the object's Button or taps the object; returns the verb for the log and starts the pause.
  std::string Press(SceneObject& object);
  void Pause(double actionSeconds);
  /// A spot in view at least 3 units from the hint's target and beyond its reach from every place it accepts.
  Vec3 WrongSpot(const PlayHint& hint) const;
  bool InView(Vec3 world) const;  // a finger only reaches what is on the screen
  void TrackTargets(double now);
  void Track(SceneObject* watched, double now);
  double StillFor(const SceneObject& target, double now) const;

  Engine& engine_;
  std::string entry_;
  Gestures gestures_;
  struct Loads {  // written by the engine's scene-load listener, which may outlive this object
    int count = 0;
    double at = 0;  // game time of the latest load
  };
  std::shared_ptr<Loads> loads_ = std::make_shared<Loads>();
  ListenerHandle loadListener_;
  int seenLoads_ = 0;
  double nextActAt_ = 0;
  bool stopped_ = false;
  int menuTurn_ = 0;
  std::string current_;   // the entry last pressed in a menu
  int games_ = 0;
  bool over_ = false;     // this scene's game over is counted
  double leaveAt_ = -1;   // cycling: when to take the way back to the menu, or -1
  bool watching_ = false;
  double idleSince_ = -1;  // game time since which there was nothing to do, or -1
  std::vector<Watch> watches_;
  std::vector<Ref<SceneObject>> tried_;  // pieces that had their first try
  // Tap mode: the tap that puts down the piece the last tap picked up, due at `at` (game time).
  struct PutDown {
    bool due = false;
    Vec2 screen;
    double at = 0;
  };
  PutDown putDown_;
};

}  // namespace Kinnoli::Headless
