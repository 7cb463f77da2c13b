// SPDX-License-Identifier: GPL-3.0-or-later
// Scenes: the catalogue of build indices and names, loads that take effect at the end of the frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/listeners.h"

namespace Kinnoli {

/// A scene that can be loaded: build index (or -1 for a scene known by name only), name, builder.
struct SceneInfo {
  int buildIndex = -1;
  std::string name;
  std::function<void()> build;  ///< creates the scene's root objects
};

/// Handle of an asynchronous load. The scene replaces the current one once loaded and allowed.
class SceneLoad {
 public:
  bool allowActivation = true;
  bool isDone() const { return done_; }
  float progress() const { return progress_; }

 private:
  friend class Engine;
  int buildIndex_ = -1;
  double loadedAt_ = 0;
  bool done_ = false;
  float progress_ = 0;
};

struct ActiveScene {
  int buildIndex = -1;
  std::string name;
};

class SceneLoader {
 public:
  /// Requests a load; it takes effect at the end of the frame, after earlier requests of the frame.
  static void Load(int buildIndex);
  static void Load(const std::string& name);
  /// Starts loading in the background; activation waits for `allowActivation`.
  static std::shared_ptr<SceneLoad> LoadAsync(int buildIndex);
  static ActiveScene Active();
  /// Called after each scene has been built and its OnCreate calls have run, while the handle is kept.
  static ListenerHandle AddLoadListener(std::function<void(const ActiveScene&)> listener);
  static bool Exists(int buildIndex);
  static bool Exists(const std::string& name);
};

}  // namespace Kinnoli
