// SPDX-License-Identifier: GPL-3.0-or-later
// How a child would play with an object, so the autoplayer can act without knowing any game's rules.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace Kinnoli {

class PlayHint : public Component {
 public:
  PlayHint();
  ~PlayHint() override;
  PlayHint(const PlayHint&) = delete;
  PlayHint& operator=(const PlayHint&) = delete;

  /// The hints of active objects of the current engine, in the order a walk of the scene tree meets them.
  /// Hints register themselves when made, so this looks at no other object or component.
  static std::vector<PlayHint*> Active();

  /// Leave: the way out of a scene (its close button), for when nothing else is left to do there.
  /// Watch: something worth waiting for (a guide that shows itself when nobody touches the screen);
  /// until it is done the autoplayer keeps its hands off this scene.
  /// Slide: put a finger down somewhere on the segment slideFrom-slideTo, slide it along to another point
  /// of it and lift it (the fruit dropper: where the finger lifts, the fruit falls).
  enum class Kind { MenuEntry, Drag, Tap, Leave, Watch, Slide };
  Kind kind = Kind::Tap;
  std::string entry;           ///< MenuEntry: the entry's operation ("PlayDuckBoat")
  bool built = true;           ///< MenuEntry: false while the entry's game is still an empty scene
  Ref<SceneObject> target;      ///< Drag: where the piece belongs
  std::function<bool()> done;  ///< true once there is nothing left to do with it (placed, cracked)
  /// Drag, Tap, Slide: false while it is not this one's turn or makes no sense yet (unset = always ready).
  std::function<bool()> ready;
  float reach = 0;             ///< Drag: how far from the target on either axis a drop still counts
  std::vector<Ref<SceneObject>> alsoAccepts;  ///< Drag: other places a drop counts on (same reach)
  /// Part of the game's end. A game is over once every finale hint of the scene is done: the egg cracked
  /// (Tap), a gallery's every picture seen (Tap), the fruit game's game-over screen shown (Watch).
  bool finale = false;
  Vec2 slideFrom, slideTo;     ///< Slide: world points
};

}  // namespace Kinnoli
