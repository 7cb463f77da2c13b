// SPDX-License-Identifier: GPL-3.0-or-later
// The data folder kept in the browser's persistent storage: the page mounts it on IndexedDB before the
// game starts (pre.js) and this copies every change back after the game's own atomic saves.
#pragma once
#include <string>

namespace Kinnoli::Web {

class Storage {
 public:
  /// Follows the files in `folder` and below (shared preferences, analytics, each child's folder).
  void Watch(std::string folder);
  /// Once a frame: a few times a second, looks for changed files and starts a copy to IndexedDB when one
  /// changed. A copy still running is not doubled; the change is copied once it ends.
  void Follow();
  /// Starts a copy now, whatever changed.
  void SyncNow();

 private:
  std::string Signature() const;
  std::string folder_;
  std::string synced_;  // the folder's signature at the last copy started
  long long frames_ = 0;
};

}  // namespace Kinnoli::Web
