// SPDX-License-Identifier: GPL-3.0-or-later
// Saved preferences: typed int/float/text values under text keys, persisted to one file with an explicit save.
#pragma once
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Kinnoli {

class DiskWriter;

/// The store's atomic replace, for other small files kept with the same care: temp file in the same
/// folder, write + fsync, rename, fsync the folder. Returns "" or the message naming the failed step.
std::string WriteFileAtomically(const std::filesystem::path& file, const std::string& bytes);
/// Makes a rename in `dir` durable; filesystems that cannot sync folders count as done. 0 or the errno.
int SyncFolderOf(const std::filesystem::path& dir);

/// One preference file. Values live in memory; Save() writes them atomically when something changed.
class PreferenceStore {
 public:
  /// `file` empty = in-memory only (Save() is then a no-op that returns true). Nothing is read until Load().
  explicit PreferenceStore(std::filesystem::path file = {});

  /// Replaces the values with the file's. Missing file = empty store, no log. LF and CRLF line ends.
  /// A number outside the range of the key it is stored under is held at the range's nearest end or
  /// dropped, as the key asks (a count towards a limit is held; a switch or an index is dropped).
  /// A damaged file (lines cut off, unreadable or outside their range) keeps every whole, valid line;
  /// the file itself is renamed aside (to "<file>.corrupt-<UTC yyyymmdd-hhmmss>[-N]") and reported with
  /// Log::Warning naming both paths and each line dropped or changed; what was kept is saved anew.
  /// Never overwrites the damaged file before it is set aside. Something other than a file in its place
  /// (a FIFO, a device, a folder) is neither read nor moved: a warning, an empty store, and no saves.
  void Load();

  bool HasKey(const std::string& key) const;
  /// A key stored with another type yields the default.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

  /// Replaces the key's value and type and traces it (Trace::Pref); an unchanged value leaves the store clean.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  /// Every key, sorted.
  std::vector<std::string> Keys() const;
  /// Whether Set* calls write a trace line (the default); bookkeeping files of the game itself turn it off.
  void SetTraced(bool traced) { traced_ = traced; }

  /// Writes only when something changed since the last load/save. Atomic: temp file in the same folder,
  /// flush + fsync, rename over the old file, fsync the folder. Creates the folder if needed.
  /// Returns false (and logs an error) when it could not write; the values stay in memory and dirty.
  /// Also refuses to replace an existing file this store has not read (or could not set aside).
  /// With a writer (UseWriter) the values are taken now and written on the writer's thread: Save() then
  /// returns true once they are queued, and a failed write is logged by the writer's Report() and makes
  /// the store dirty again.
  bool Save();
  /// Saves through `writer` from now on (not owned; must outlive the store's saves). nullptr = at once.
  void UseWriter(DiskWriter* writer) { writer_ = writer; }
  /// Makes the next Save() write even though nothing changed (the kill test saves every frame with it).
  void MarkDirty() { dirty_ = true; }
  /// How many saves wrote (or queued) the file so far: frame timing tells the frames with a save apart.
  long SaveCount() const { return saves_; }
  /// The longest time one Save() took on its caller's thread, seconds (the write itself, without a writer).
  double LongestSave() const { return longestSave_; }
  /// True when memory differs from what was last loaded or saved.
  bool Dirty() const;
  const std::filesystem::path& File() const;

 private:
  using Value = std::variant<int, float, std::string>;
  /// What we know about the file on disk, i.e. whether Save() may replace it.
  enum class DiskState { Unread, Safe, CorruptInPlace, Refused };

  void Put(const std::string& key, Value value);
  bool SetAside(std::string_view why);
  /// Takes back the dirty mark of a queued save that failed.
  void CollectFailedSave() const;

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  mutable bool dirty_ = false;
  DiskWriter* writer_ = nullptr;
  long saves_ = 0;
  double longestSave_ = 0;
  std::shared_ptr<std::atomic<bool>> saveFailed_ = std::make_shared<std::atomic<bool>>(false);
  std::string lastError_;  // the failure last reported by a save, so a repeat is not logged again
  DiskState disk_ = DiskState::Unread;
  bool traced_ = true;
};

/// Static access to the store the running app uses (game code calls these, as "Prefs.GetInt"). The system's
/// settings (SystemSettings) lie under the store: a key the user has not set reads the system's default, a
/// key the system locks always reads the system's value and is neither set nor deleted.
class Prefs {
 public:
  /// Routes the calls below to `store` (not owned; must outlive its use). nullptr = a built-in in-memory store.
  /// With children's profiles this is the chosen child's store.
  static void Use(PreferenceStore* store);
  static PreferenceStore& Store();
  /// The store of the settings that apply to every child (SharedKey); nullptr = they live in Store() too.
  static void UseShared(PreferenceStore* store);
  /// Keys kept for everyone on the computer rather than per child: kiosk mode, the screen's shape.
  static bool SharedKey(const std::string& key);
  static bool HasKey(const std::string& key);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  /// Saves the current store (and the shared one); failures are logged by the store.
  static void Save();
};

}  // namespace Kinnoli
