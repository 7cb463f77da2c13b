// Animation controllers driven by named triggers.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace Kinnoli {

/// A short procedural motion a trigger plays (data per object; drawn by the window backend).
struct Motion {
  enum class Kind { Hop, Shake, Squash, Wink, Pulse, Spin } kind = Kind::Hop;
  float duration = 0.5f;
  float amount = 0.5f;  ///< height of a hop, width of a shake, depth of a squash (world units or ratio)
};

class AnimationController : public Component {
 public:
  /// The motions this controller knows, by trigger name.
  std::map<std::string, Motion> motions;
  /// Fires a trigger (traced). A trigger without a motion is still recorded.
  void SetTrigger(const std::string& trigger);
  /// The motion running now and the game time it started, for drawing.
  const Motion* current() const;
  double currentStartedAt() const { return startedAt_; }
  const std::vector<std::string>& fired() const { return fired_; }

 private:
  std::string current_;
  double startedAt_ = -1;
  std::vector<std::string> fired_;
};

}  // namespace Kinnoli
