// Scenes: the catalogue of build indices and names, loads that take effect at the end of the frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kinnoli {

/// A scene that can be loaded: build index (or -1 for a scene known by name only), name, builder.
struct SceneInfo {
  int buildIndex = -1;
  std::string name;
  std::function<void()> build;  ///< creates the scene's root objects
};

/// Handle of an asynchronous load. The scene replaces the current one once loaded and allowed.
class AsyncOperation {
 public:
  bool allowSceneActivation = true;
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

class SceneManager {
 public:
  /// Requests a load; it takes effect at the end of the frame, after earlier requests of the frame.
  static void LoadScene(int buildIndex);
  static void LoadScene(const std::string& name);
  /// Starts loading in the background; activation waits for `allowSceneActivation`.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static ActiveScene GetActiveScene();
  /// Called after each scene has been built and woken.
  static void AddSceneLoaded(std::function<void(const ActiveScene&)> listener);
  static bool Exists(int buildIndex);
  static bool Exists(const std::string& name);
};

}  // namespace Kinnoli
