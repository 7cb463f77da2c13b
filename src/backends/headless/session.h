// What every run sets up around the engine, whatever drives its clock: the data folder, trace, seed,
// preference store, analytics, and the scripted or autoplayed input. The headless runner and the window
// share it so a seeded, scripted run behaves the same in both.
#pragma once
#include <functional>
#include <memory>

#include "backends/headless/cli.h"

namespace Kinnoli {
class Engine;
}

namespace Kinnoli::Headless {

class Session {
 public:
  /// Checks the script, the data folder and the trace file before the game is touched; on a problem prints
  /// one line on stderr, stores exit status 2 in `status` and returns nullptr. Otherwise seeds Random
  /// (printing the seed when none was given), installs the preference store and analytics, makes the
  /// engine (screen size from `options`), calls `registerScenes`, and hooks the script player, the
  /// autoplayer, the analytics pump and the --dump printing into the frames. The engine is not booted.
  static std::unique_ptr<Session> Start(const Options& options, const std::function<void(Engine&)>& registerScenes,
                                        int& status);
  /// Saves the preference store, closes the trace, tears the engine down and uninstalls the services.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Engine& engine();
  /// True once the game asked to quit or game time reached --until.
  bool Finished() const;
  /// Game time has reached `seconds`, with the slack that sums of frame times need.
  bool Reached(double seconds) const;

 private:
  struct State;
  explicit Session(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace Kinnoli::Headless
