// How a child would play with an object, so the autoplayer can act without knowing any game's rules.
#pragma once
#include <functional>
#include <string>

#include "platform/object.h"

namespace Kinnoli {

class PlayHint : public Component {
 public:
  /// Leave: the way out of a scene (its close button), for when nothing else is left to do there.
  /// Slide: put a finger down somewhere on the segment slideFrom-slideTo, slide it along to another point
  /// of it and lift it (the fruit dropper: where the finger lifts, the fruit falls).
  enum class Kind { MenuEntry, Drag, Tap, Leave, Slide };
  Kind kind = Kind::Tap;
  std::string entry;           ///< MenuEntry: the entry's operation ("PlayDuckBoat")
  bool built = true;           ///< MenuEntry: false while the entry's game is still an empty scene
  Ref<SceneObject> target;      ///< Drag: where the piece belongs
  std::function<bool()> done;  ///< true once there is nothing left to do with it (placed, cracked)
  /// Optional: false while it makes no sense yet (an aid with nothing to help with); empty = always ready.
  std::function<bool()> ready;
  Vec2 slideFrom, slideTo;     ///< Slide: world points
};

}  // namespace Kinnoli
