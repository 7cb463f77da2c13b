// SPDX-License-Identifier: GPL-3.0-or-later
// The shared piece model: finding a piece's parts, the pointer in world space, the shared values, and the
// steps every draggable piece is made of. A game's piece calls these steps in its own order with its values.
#pragma once
#include "platform/core/animation.h"
#include "platform/media/audio.h"
#include "platform/core/input.h"
#include "platform/core/render.h"
#include "platform/core/routine.h"
#include "platform/core/tween.h"

namespace Kinnoli::Piece {

/// Sprite colour of a wrongly dropped piece.
inline constexpr Color kWrongTint{1, 0.506f, 0.506f, 1};
/// Seconds of real time from a wrong drop to the return.
inline constexpr float kReturnDelay = 0.5f;

/// The pointer's world position through the main camera (the origin-centred default view without one).
Vec3 PointerWorld();

Sprite* SpriteOf(SceneObject& piece);
AnimationController* AnimatorOf(SceneObject& piece);
BoxCollider* ColliderOf(SceneObject& piece);
Trail* TrailOf(SceneObject& piece);  ///< on the piece object itself only

/// The active object named `name` ("Pop", "Oo", "Stars", "Great(Clone)": the objects a game's pieces
/// share), looked up once per scene: later calls in the same scene take the one found while it is alive,
/// active and so named, and look again only when it is not.
SceneObject* InScene(const char* name);

/// Plays the one-shot source of the object named `name` ("Pop", "Oo"), if it exists.
void PlayNamedSound(const char* name);

/// Gives `source` the clip `clip` and plays it once over it; nothing without a source.
void PlayClipOn(AudioSource* source, const ClipRef& clip);

/// The praise voice "Great(Clone)"; without it, warns "<piece>: Great(Clone) not found in scene." and
/// gives none.
SceneObject* FindPraiseVoice(const char* piece);
/// A short praise: "Great(Clone)" says one of its praise clips, then `pause` seconds of game time.
Routine SayGreat(double pause);

/// Both local axes within `tolerance`, inclusive.
bool WithinTolerance(const Transform& piece, const Transform& target, float tolerance);

/// The component `Win` on the object named `name`; none when either is missing.
template <class Win>
Win* HandlerNamed(const char* name) {
  SceneObject* o = SceneObject::FindByName(name);
  return o ? o->Get<Win>() : nullptr;
}
/// Reports a correct drop that no handler counts, as a warning: "<piece>: the handler '<handler>' is
/// missing; this <what> is not counted."
void ReportUncounted(const char* piece, const char* handler, const char* what);

/// Plays `effect`'s particles where it stands, if it has any.
void PlayParticles(SceneObject* effect);

/// Moves `effect` to `world` and plays its particles, if it has any.
void BurstAt(SceneObject* effect, Vec3 world);

}  // namespace Kinnoli

namespace Kinnoli {

/// A piece the child presses, drags and lets go: the fields every game's piece has and its common steps.
///
/// The play path is here, in OnPointerPress, OnFrame and OnRelease: a press lifts the piece (Lift) and hands
/// over to the game's OnLifted (its orders); every frame it follows the finger (Follow, or the game's own
/// trailing); a release ends the move and hands over to the game's OnDropped, which tests OnTarget and
/// runs the correct drop (LandStart, the game's count, LandFinish, or its own steps) or the wrong drop
/// (WrongDrop). Another way to play (pick up by tapping) changes these three, not the games.
class DraggablePiece : public Component {
 public:
  Ref<SceneObject> correctForm;  ///< the piece's own target
  bool moving = false;           ///< from the press until the release
  bool finish = false;           ///< placed; never cleared
  float startPosX = 0, startPosY = 0;
  Vec3 resetPosition{};          ///< local position at scene start: where a wrong drop returns to
  Ref<SceneObject> PoofExplosionStars;  ///< the burst of a correct drop, where the game names it so

  /// The return after a wrong drop: white again, bounce home in 0.5 s. Games with their own colour or
  /// an order reset override it.
  virtual void BackToPosition();
  /// The snap a frame after a correct release: glide onto the target in 1 s, smooth (nothing without one).
  void MoveToCorrectForm();
  /// The sorting order a moment after a landing (LandFinish): each game's own, often its handler's
  /// WinOrder. Nothing by default.
  virtual void OrderBack() {}
  /// The trail drawn behind: its sorting order 0 (a game with another order overrides it).
  virtual void HideTrailRenderer();

  /// Press: the lift from where the press went down, then OnLifted.
  void OnPointerPress(const PointerPress& press) final;
  /// Drag: direct follow (see Follow). A piece that trails the finger replaces it.
  void OnFrame() override { Follow(); }
  /// Release: the move ends (`moving` false), then OnDropped.
  void OnRelease() final;
  /// In tap mode a tap picks a piece up and the next tap puts it down: the same press, follow and release.
  bool CarriedByTaps() const override { return true; }

 protected:
  /// `liftScale`: the scale a pressed piece grows to.
  explicit DraggablePiece(float liftScale) : liftScale_(liftScale) {}
  /// The game's part of a press, after the lift: its sorting orders and what else it does.
  virtual void OnLifted() {}
  /// The game's part of a release: its drop test, then its correct or wrong drop.
  virtual void OnDropped() = 0;

  /// Press at `world`: takes the press offset, `moving`, and the lift to (scale, scale, 0) in 0.2 s.
  void Lift(float scale, Vec3 world);
  /// Drag, direct follow: the piece keeps its offset to the pointer, z kept. Nothing once placed.
  void Follow();
  /// Release test against `correctForm` (false without one).
  bool OnTarget(float tolerance) const;
  /// Correct drop: glide onto the target's world position and count as placed.
  void GlideOntoTarget(float seconds, Ease ease);
  /// Correct drop: the "Pop" sound, and `burst`'s particles (if any) on the target.
  void PopOnTarget(SceneObject* burst);
  /// How a piece names an uncounted drop (Piece::ReportUncounted): its class, its handler's, and the
  /// thing it is ("fruit", "toy").
  struct CountWords {
    const char* piece;
    const char* handler;
    const char* what;
  };
  /// Correct drop: a point to `win`; without it the drop is reported, one warning in `words`.
  template <class Win>
  static void Count(Win* win, const CountWords& words) {
    if (win)
      win->AddPoints();
    else
      Piece::ReportUncounted(words.piece, words.handler, words.what);
  }
  /// Correct drop: a point to the piece's handler `win`, a typed weak handle resolved at the first counted
  /// drop as the `Win` on `root` (the handler's root the piece found when it began), and again only once
  /// the one held is gone (a destroyed handler counts as none). Reported as in Count without one.
  template <class Win>
  static void CountOn(Ref<Win>& win, const Ref<SceneObject>& root, const CountWords& words) {
    if (!win && root) win = root->Get<Win>();
    Count(win.Get(), words);
  }
  /// The same for a handler found by its name, `words.handler`.
  template <class Win>
  static void CountAt(Ref<Win>& win, const CountWords& words) {
    if (!win) win = Piece::HandlerNamed<Win>(words.handler);
    Count(win.Get(), words);
  }
  /// Correct drop, first half: glide onto the target in 1 s, smooth (placed), "Pop", and the burst
  /// PoofExplosionStars on the target. The game counts its point next.
  void LandStart();
  /// Correct drop, second half: `jump` on the piece, the target settles, scale back to (1, 1, `z`),
  /// OrderBack after `orderAfter` s (the handler has moved its WinOrder on by then), no more presses, and
  /// HideTrailRenderer right after this step.
  void LandFinish(const char* jump, float orderAfter, float z = 0);
  /// Correct drop: the target settles to local z 0 over 1 s, smooth.
  void SettleTarget();
  /// After any release: back to (1, 1, z) over 0.2 s, smooth.
  void ScaleBack(float z = 0);
  /// Correct drop: the piece can never be picked up again.
  void DisableCollider();
  /// Wrong drop: shake, BackToPosition in 0.5 s, sprite() red, the "Oo" sound, scale back to (1, 1, `z`).
  /// `oo` is the object whose audio source says "Oo" (none: silent); without it, the scene's object "Oo".
  void WrongDrop(SceneObject* oo, float z = 0);
  void WrongDrop(float z = 0);
  /// The return's move: bounce home in 0.5 s.
  void BounceHome();
  void SetSpriteColor(Color colour) const;
  /// Sets the trail's sorting order to `order` once `seconds` of game time have passed.
  Routine RaiseTrailAfter(double seconds, int order);

  /// The sprite a miss tints and SetSpriteOrder orders: the first in the piece's tree, unless a piece
  /// drawn by several parts names its own.
  virtual Sprite* sprite() const { return Piece::SpriteOf(owner()); }
  void SetSpriteOrder(int order) const;
  void SetTrailOrder(int order) const;
  /// The sprite's and the trail's sorting orders together.
  void SetOrders(int spriteOrder, int trailOrder) const;
  void Trigger(const char* name) const;

 private:
  float liftScale_;
};

}  // namespace Kinnoli
