// SPDX-License-Identifier: GPL-3.0-or-later
// Animation controllers driven by named triggers.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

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
  /// The state its base layer is in ("" when it has none); a scene sets it, a game may read it.
  std::string state;
  /// Fires a trigger (traced). A trigger without a motion is still recorded. Listeners run after it.
  void SetTrigger(const std::string& trigger);
  /// Runs `f` with the name of every trigger fired from now on (clips that move their object listen here).
  void AddListener(std::function<void(const std::string&)> f) { listeners_.push_back(std::move(f)); }
  /// The motion running now and the game time it started, for drawing.
  const Motion* current() const;
  double currentStartedAt() const { return startedAt_; }
  const std::vector<std::string>& fired() const { return fired_; }

 private:
  std::string current_;
  double startedAt_ = -1;
  std::vector<std::string> fired_;
  std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace Kinnoli
