// SPDX-License-Identifier: GPL-3.0-or-later
// What every run sets up around the engine, whatever drives its clock: the data folder, trace, seed,
// preference store, analytics, and the scripted or autoplayed input. The headless runner and the window
// share it so a seeded, scripted run behaves the same in both.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "run/cli.h"

namespace Kinnoli {
class Engine;
}

namespace Kinnoli::Headless {

/// The menu's built entries, in menu order, from a menu scene ("MainMenu") built and not started on an
/// engine of its own; nullopt when the catalogue has no such scene.
std::optional<std::vector<std::string>> MenuEntries(const std::function<void(Engine&)>& registerScenes);

/// The data folder made and locked on its own, before the window and the sound device are opened: a copy
/// started while another plays on the folder is turned away having touched nothing. Session::Start adopts it.
class DataFolderClaim {
 public:
  /// Makes the data folder (--data-dir, else the default) and takes its lock. Returns nullptr after one
  /// line on stderr when there is no folder to be had (`status` 2) or another copy holds it (`status` 3).
  /// A folder that cannot be locked at all is still claimed; the session warns about it.
  static std::unique_ptr<DataFolderClaim> Take(const Options& options, int& status);
  ~DataFolderClaim();
  DataFolderClaim(const DataFolderClaim&) = delete;
  DataFolderClaim& operator=(const DataFolderClaim&) = delete;

 private:
  friend class Session;
  DataFolderClaim();
  std::string dir_;
  std::string unlockable_;  ///< why the lock could not be taken, when it could not
  int fd_ = -1;
};

class Session {
 public:
  /// Checks the script, the --autoplay entry, the data folder and the trace file before the game is
  /// touched; on a problem prints one line on stderr, stores exit status 2 in `status` and returns
  /// nullptr. Takes the data folder's lock: when another copy of the game holds it, the status is 3.
  /// Otherwise seeds Random (printing the seed when none was given), installs the preference store and
  /// analytics with their writer thread, makes the engine (screen size from `options`), calls
  /// `registerScenes`, and hooks the script player, the autoplayer, the analytics pump, the writer's
  /// reports and the --dump printing into the frames. The engine is not booted. A `claim` taken before
  /// stands for the data folder and its lock.
  static std::unique_ptr<Session> Start(const Options& options, const std::function<void(Engine&)>& registerScenes,
                                        int& status, std::unique_ptr<DataFolderClaim> claim = nullptr);
  /// Saves the preference store, closes the trace, tears the engine down, waits for the last writes
  /// and uninstalls the services. Returns 1 when the trace could not be written whole (said on stderr),
  /// else 0. Idempotent; the destructor calls it.
  int Close();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Engine& engine();
  /// True once the game asked to quit, a stop signal came (SIGTERM, SIGINT, SIGHUP: logged and traced
  /// as a quit) or game time reached --until.
  bool Finished();
  /// Game time has reached `seconds`, with the slack that sums of frame times need.
  bool Reached(double seconds) const;

 private:
  struct State;
  explicit Session(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace Kinnoli::Headless
