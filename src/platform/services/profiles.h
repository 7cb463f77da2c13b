// SPDX-License-Identifier: GPL-3.0-or-later
// Children's profiles in the data folder: DATA/children/list.txt names them (a picture each, a name if a
// grown-up gave one) and DATA/children/N/ holds child N's own preference store and daily records. The
// settings of everyone (kiosk mode, the screen's shape) stay in DATA/prefs.txt. A folder written before
// there were profiles becomes child 1's on its first open, in a move that a kill at any point leaves
// either undone (and redone at the next start) or done.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/prefs.h"

namespace Kinnoli {

class DiskWriter;

struct ChildProfile {
  int id = 0;          ///< its folder's number; never reused
  int picture = 0;     ///< 0..Profiles::kPictures-1
  std::string name;    ///< may be empty
};

class Profiles {
 public:
  static constexpr int kPictures = 6;
  static constexpr int kMaxChildren = 6;
  /// The pictures a child can be: large animals a toddler tells apart.
  static const char* PictureEmoji(int picture);

  /// Nothing is read or written until Open(). `writer` (not owned, may be nullptr) takes the saves.
  Profiles(std::filesystem::path dataDir, DiskWriter* writer);

  /// Moves an old single-store folder into child 1 when needed, reads the list and drops the folders of
  /// children no longer in it. False (with `why`) when the folder cannot take the layout (read-only, full):
  /// the run then keeps the old single store (SingleStore()) and offers no profiles.
  bool Open(std::string& why);
  /// True after a failed Open: one store, DATA/prefs.txt, for everything.
  bool SingleStore() const { return single_; }

  const std::vector<ChildProfile>& children() const { return children_; }
  const ChildProfile* Find(int id) const;
  /// The child a --profile value names: its name (case as typed or not) or its number in the list (1..).
  std::optional<int> Match(const std::string& nameOrNumber) const;
  /// The child chosen last (a start with one child, or before the chooser, plays as that one).
  int last() const { return last_; }

  /// Makes child `id`'s store the one Prefs uses (saving the previous child's first) and remembers it as
  /// the last chosen. Unknown ids are refused (false, logged).
  bool Choose(int id);
  /// A "child" trace line naming the chosen child (runs with profiles in use write one at each choice).
  void TraceChosen() const;
  int chosen() const { return chosen_; }
  PreferenceStore& childStore() { return *child_; }
  /// The chosen child's daily records (records.txt beside its preferences), kept with the same care.
  PreferenceStore& recordStore() { return *records_; }
  PreferenceStore& sharedStore() { return *shared_; }
  /// The chosen child's folder (the data folder itself in SingleStore()).
  std::filesystem::path ChildFolder() const;
  std::filesystem::path ChildFolder(int id) const;

  /// Adds a child (picture clamped to the pictures, name trimmed to 40 bytes); its id, or 0 when there are
  /// kMaxChildren already or the list cannot be saved.
  int Add(int picture, const std::string& name);
  /// Removes a child and its folder; the chosen child and the last one left are refused.
  bool Remove(int id);

  /// Saves the child's, the shared and the list's stores.
  void Save();

  /// A child was chosen for this run (--profile, or the chooser): the start shows no chooser again.
  bool picked = false;
  /// The run plays by tapping whatever a child's switch says (--tap-mode).
  bool holdTapMode = false;

  /// The run's profiles (through the run context), or nullptr when the run has none (tests, tools).
  static Profiles* Current();
  static void Use(Profiles* profiles);

  /// Tests stop the move at its steps (0 before anything, 1 old file read, 2 child's copy written, 3 list
  /// written, 4 switched) by throwing from here, as a kill would stop it.
  std::function<void(int)> moveStep;

 private:
  bool MoveOldFolder(std::string& why);
  void ReadList();
  bool SaveList();
  void DropStrays();

  std::filesystem::path data_;
  DiskWriter* writer_ = nullptr;
  std::unique_ptr<PreferenceStore> shared_, list_, child_, records_;
  std::vector<ChildProfile> children_;
  int nextId_ = 2, last_ = 1, chosen_ = 0;
  bool single_ = false;
};

}  // namespace Kinnoli
