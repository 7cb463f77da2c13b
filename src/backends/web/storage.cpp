// SPDX-License-Identifier: GPL-3.0-or-later
#include "backends/web/storage.h"

#include <emscripten.h>

#include <filesystem>
#include <system_error>

namespace Kinnoli::Web {
namespace {

constexpr long long kLookEveryFrames = 15;

// Returns 0 when a copy is already on its way (the caller tries again later). The page's sync reports
// itself on the console, which the browser test waits for. A copy that meets a file the game is saving
// at that moment (its temporary file renamed away under it) is tried again a little later.
EM_JS(int, StartSync, (), {
  if (Module.kinnoliSyncing) return 0;
  Module.kinnoliSyncing = true;
  const copy = function (triesLeft) {
    FS.syncfs(false, function(err) {
      if (err && triesLeft > 0) {
        setTimeout(function () { copy(triesLeft - 1); }, 250);
        return;
      }
      Module.kinnoliSyncing = false;
      if (err) console.warn("kinnoli: storage not saved: " + err);
      else {
        console.log("kinnoli: storage synced");
        if (Module.kinnoliStored) Module.kinnoliStored();
      }
    });
  };
  copy(3);
  return 1;
});

}  // namespace

void Storage::Watch(std::string folder) {
  folder_ = std::move(folder);
  synced_ = Signature();
}

std::string Storage::Signature() const {
  std::string out;
  std::error_code ec;
  if (folder_.empty()) return out;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const auto size = entry.file_size(ec);
    const auto time = entry.last_write_time(ec).time_since_epoch().count();
    out += entry.path().filename().string() + ":" + std::to_string(static_cast<unsigned long long>(size)) + ":" +
           std::to_string(static_cast<long long>(time)) + ";";
  }
  return out;
}

void Storage::Follow() {
  if (folder_.empty() || ++frames_ % kLookEveryFrames != 0) return;
  std::string now = Signature();
  if (now == synced_) return;
  if (StartSync()) synced_ = std::move(now);
}

void Storage::SyncNow() {
  if (folder_.empty()) return;
  synced_ = Signature();
  StartSync();
}

}  // namespace Kinnoli::Web
