// The shared piece model: finding a piece's parts, the pointer in world space, the shared values, and the
// steps every draggable piece is made of. A game's piece calls these steps in its own order with its values.
#pragma once
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/tween.h"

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

/// Plays the one-shot source of the object named `name` ("Pop", "Oo"), if it exists.
void PlayNamedSound(const char* name);

/// Gives `source` the clip `clip` and plays it once over it; nothing without a source.
void PlayClipOn(AudioSource* source, const ClipRef& clip);

/// The praise voice "Great(Clone)"; without it, warns "<piece>: Great(Clone) not found in scene." and
/// gives none.
SceneObject* FindPraiseVoice(const char* piece);
/// A short praise: "Great(Clone)" says one of its praise clips, then half a second of game time.
Routine SayGreat();

/// Both local axes within `tolerance`, inclusive.
bool WithinTolerance(const Transform& piece, const Transform& target, float tolerance);

/// The component `Win` on the object named `name`; none when either is missing.
template <class Win>
Win* HandlerNamed(const char* name) {
  SceneObject* o = SceneObject::FindByName(name);
  return o ? o->Get<Win>() : nullptr;
}
/// Reports a correct drop that no handler counts: "<piece>: the handler '<handler>' is missing; this
/// <what> is not counted."
void ReportUncounted(const char* piece, const char* handler, const char* what);

/// Plays `effect`'s particles where it stands, if it has any.
void PlayParticles(SceneObject* effect);

/// Moves `effect` to `world` and plays its particles, if it has any.
void BurstAt(SceneObject* effect, Vec3 world);

}  // namespace Kinnoli

namespace Kinnoli {

/// A piece the child presses, drags and lets go: the fields every game's piece has and its common steps.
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

  /// Drag: direct follow (see Follow). A piece that trails the finger replaces it.
  void OnFrame() override { Follow(); }
  /// In tap mode a tap picks a piece up and the next tap puts it down: the same press, follow and release.
  bool CarriedByTaps() const override { return true; }

 protected:
  /// Press: takes the press offset, `moving`, and the lift to (scale, scale, 0) in 0.2 s; false (nothing
  /// done) unless the primary button went down this frame.
  bool Lift(float scale);
  /// Drag, direct follow: the piece keeps its offset to the pointer, z kept. Nothing once placed.
  void Follow();
  /// Release test against `correctForm` (false without one).
  bool OnTarget(float tolerance) const;
  /// Correct drop: glide onto the target's world position and count as placed.
  void GlideOntoTarget(float seconds, Ease ease);
  /// Correct drop: the "Pop" sound, and `burst`'s particles (if any) on the target.
  void PopOnTarget(SceneObject* burst);
  /// Correct drop: a point to `Win` on `handler`, silently nothing without it.
  template <class Win>
  static void CountOn(const Ref<SceneObject>& handler) {
    if (handler)
      if (auto* win = handler->Get<Win>()) win->AddPoints();
  }
  /// Correct drop: a point to `Win` on the object named `handler`; a missing one is reported in the
  /// words of `piece` (its class) and `what` (the thing it is: "fruit", "toy").
  template <class Win>
  void CountAt(const char* handler, const char* piece, const char* what) {
    if (Win* win = Piece::HandlerNamed<Win>(handler))
      win->AddPoints();
    else
      Piece::ReportUncounted(piece, handler, what);
  }
  /// Correct drop: the target settles to local z 0 over 1 s, smooth.
  void SettleTarget();
  /// After any release: back to (1, 1, z) over 0.2 s, smooth.
  void ScaleBack(float z = 0);
  /// Correct drop: the piece can never be picked up again.
  void DisableCollider();
  /// Wrong drop: shake, BackToPosition in 0.5 s, red tint, the "Oo" sound, scale back. `oo` is the
  /// object whose audio source says "Oo" (none: silent); without it, the scene's object "Oo".
  void WrongDrop(SceneObject* oo);
  void WrongDrop();
  /// The return's move: bounce home in 0.5 s.
  void BounceHome();
  void SetSpriteColor(Color colour) const;
  /// Sets the trail's sorting order to `order` once `seconds` of game time have passed.
  Routine RaiseTrailAfter(double seconds, int order);

  Sprite* sprite() const { return Piece::SpriteOf(owner()); }
  void SetSpriteOrder(int order) const;
  void SetTrailOrder(int order) const;
  /// The sprite's and the trail's sorting orders together.
  void SetOrders(int spriteOrder, int trailOrder) const;
  void Trigger(const char* name) const;
};

}  // namespace Kinnoli
