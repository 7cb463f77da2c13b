// A box that waits below the view and rises into place when its controller fires "BoxIn", bringing the
// places that sit in it along.
#pragma once
#include <vector>

#include "platform/object.h"

namespace Kinnoli {

class BoxEntrance : public Component {
 public:
  float drop = 8;                      ///< how far below its place the box waits
  float seconds = 0.6f;                ///< length of the rise
  std::vector<Ref<SceneObject>> riders;  ///< objects that rise with it (its places)

  void OnBegin() override;
  void OnFrame() override;
  bool rising() const { return rising_; }  ///< true from "BoxIn" on

 private:
  bool rising_ = false;
  size_t seen_ = 0;
};

}  // namespace Kinnoli
