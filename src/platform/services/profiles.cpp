// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/profiles.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "platform/core/context.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/services/disk_writer.h"
#include "platform/services/trace.h"

namespace Kinnoli {
namespace fs = std::filesystem;

namespace {

// Keeps one folder per child under the data folder, plus a list of them and a store shared by all.
// Open() first brings an old single-store folder into this layout, then reads the list, deletes
// folders it doesn't name and loads the shared store. Choose() then points Prefs at one child's
// store, so it has to follow Open(). If the move fails, the single_ flag sends child 1 back to the
// old file and turns off adding, removing and list saving. Ids link the list, its keys and the
// folder names.
constexpr const char* kChildren = "children";
constexpr const char* kStaging = "children.new";  // the move's new layout until its one rename
constexpr size_t kMaxNameBytes = 40;

// The whole text must be a positive number: "12" gives 12, while "12a", "-3", "0", an empty text
// and a number too large for int give nothing. This lets the folder scans pass over names such as
// "list.txt".
std::optional<int> ParseId(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value <= 0) return std::nullopt;
  return value;
}

std::string Lower(std::string text) {
  // The cast matters: std::tolower is undefined for a negative char, which the bytes of a
  // non-ASCII name can be.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// For bookkeeping stores whose changes stay out of the trace. Without a writer attached, Save()
// writes before it returns, which the list relies on; Choose() attaches one for the records.
std::unique_ptr<PreferenceStore> QuietStore(const fs::path& file) {
  auto store = std::make_unique<PreferenceStore>(file);
  store->SetTraced(false);
  return store;
}

// The run context's slot for its profiles; the pointer is not owned and stays null until Use()
// sets it.
struct ProfilesInUse {
  Profiles* used = nullptr;
};

}  // namespace

const char* Profiles::PictureEmoji(int picture) {
  static const char* const kEmoji[kPictures] = {"🦁", "🐘", "🐻", "🦊", "🐰", "🐸"};
  // An index out of range is held at the nearest end, so 9 shows the last picture and -1 the
  // first.
  return kEmoji[std::clamp(picture, 0, kPictures - 1)];
}

Profiles::Profiles(fs::path dataDir, DiskWriter* writer) : data_(std::move(dataDir)), writer_(writer) {}

Profiles* Profiles::Current() { return RunContext::Current().Get<ProfilesInUse>().used; }
void Profiles::Use(Profiles* profiles) { RunContext::Current().Get<ProfilesInUse>().used = profiles; }

bool Profiles::Open(std::string& why) {
  if (!MoveOldFolder(why)) {
    // Child 1 stands in for the single store: ChildFolder() now gives the data folder for any id,
    // so Choose(1) opens the old prefs.txt. list_ and shared_ stay null in this mode.
    single_ = true;
    children_ = {ChildProfile{1, 0, ""}};
    last_ = 1;
    shared_.reset();
    return false;
  }
  ReadList();
  // Has to follow ReadList(), because a folder counts as stray when Find() doesn't know its id.
  DropStrays();
  shared_ = std::make_unique<PreferenceStore>(data_ / "prefs.txt");
  shared_->UseWriter(writer_);
  shared_->Load();
  // After the move the old file still holds every child-1 key; child 1's copy is the one read now.
  for (const std::string& key : shared_->Keys())
    if (!Prefs::SharedKey(key)) shared_->DeleteKey(key);
  return true;
}

bool Profiles::MoveOldFolder(std::string& why) {
  std::error_code ec;
  const fs::path children = data_ / kChildren, staging = data_ / kStaging;
  // The children folder is the only mark of a finished move. It appears through one rename, so if
  // it exists, its contents were complete.
  if (fs::is_directory(children, ec)) {
    fs::remove_all(staging, ec);  // cannot be a move in progress: the switch has happened
    return true;
  }
  if (moveStep) moveStep(0);
  fs::remove_all(staging, ec);  // a move cut short: start it again from the untouched old file
  if (ec) {
    why = "cannot clear " + staging.string() + ": " + ec.message();
    return false;
  }
  // Made even when there is no old file, so a fresh data folder gets the same layout with an empty
  // child 1.
  fs::create_directories(staging / "1", ec);
  if (ec) {
    why = "cannot create " + staging.string() + ": " + ec.message();
    return false;
  }
  const fs::path old = data_ / "prefs.txt";
  const bool hadOld = fs::exists(old, ec);
  if (hadOld) {
    std::ifstream in(old, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      why = "cannot read " + old.string();
      return false;
    }
    if (moveStep) moveStep(1);
    // Byte for byte: even a damaged file moves whole, to be set aside by the child's store as before.
    if (std::string error = WriteFileAtomically(staging / "1" / "prefs.txt", bytes); !error.empty()) {
      why = error;
      return false;
    }
  }
  if (moveStep) moveStep(2);
  auto list = QuietStore(staging / "list.txt");
  list->Load();
  list->SetString("Children", "1");
  list->SetInt("Picture.1", 0);
  list->SetInt("NextId", 2);
  list->SetInt("Last", 1);
  if (!list->Save()) {
    why = "cannot write " + (staging / "list.txt").string();
    return false;
  }
  // The new entries must reach the disk before the rename does; otherwise a power cut could leave
  // a children folder with files missing, which the next start would take for a finished move.
  SyncFolderOf(staging / "1");
  SyncFolderOf(staging);
  if (moveStep) moveStep(3);
  // The switch itself. A kill before it leaves the old file in use and the move starts over; a
  // kill after it finds the move done.
  if (std::rename(staging.c_str(), children.c_str()) != 0) {
    why = "cannot rename " + staging.string() + " to " + children.string();
    return false;
  }
  SyncFolderOf(data_);
  if (moveStep) moveStep(4);
  if (hadOld) Log::Info("Data folder: the preferences are now the first child's, in " + (children / "1").string());
  return true;
}

void Profiles::ReadList() {
  list_ = QuietStore(data_ / kChildren / "list.txt");
  list_->Load();
  children_.clear();
  std::stringstream ids(list_->GetString("Children"));
  for (std::string piece; std::getline(ids, piece, ',');) {
    const std::optional<int> id = ParseId(piece);
    // Unreadable and repeated ids are skipped, so "1,x,3,3" gives children 1 and 3.
    if (!id || Find(*id)) continue;
    children_.push_back({*id, std::clamp(list_->GetInt("Picture." + piece), 0, kPictures - 1),
                         list_->GetString("Name." + piece)});
  }
  if (children_.empty()) {
    // A lost or damaged list: the children's folders are still there, so each comes back without a name.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data_ / kChildren, ec))
      if (const std::optional<int> id = ParseId(entry.path().filename().string()); id && entry.is_directory(ec))
        children_.push_back({*id, (*id - 1) % kPictures, ""});
    // Directory order is unspecified, and Match() counts positions in this list.
    std::sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    if (children_.empty()) children_.push_back({1, 0, ""});
    if (!list_->Keys().empty() || children_.size() > 1) Log::Warning("Children's list was lost; rebuilt from their folders");
  }
  nextId_ = list_->GetInt("NextId", 2);
  // Raises a lost or outdated counter above every known id: with children 1 and 4 and a stored 2,
  // the next id is 5, so no existing folder is taken over.
  for (const ChildProfile& c : children_) nextId_ = std::max(nextId_, c.id + 1);
  // A missing key reads 0, which is no child's id, so the first child is used.
  last_ = Find(list_->GetInt("Last")) ? list_->GetInt("Last") : children_.front().id;
}

void Profiles::DropStrays() {
  // A removal cut short leaves the folder of a child the list no longer names.
  std::error_code ec;
  // Collected first and removed afterwards, as deleting entries during a directory iteration may
  // upset it.
  std::vector<fs::path> strays;
  for (const auto& entry : fs::directory_iterator(data_ / kChildren, ec))
    if (const std::optional<int> id = ParseId(entry.path().filename().string()); id && !Find(*id))
      strays.push_back(entry.path());
  for (const fs::path& p : strays) fs::remove_all(p, ec);
}

bool Profiles::SaveList() {
  if (single_) return false;
  // The list is rebuilt from children_ each time, so the name and picture keys of a removed child
  // go with it.
  list_->DeleteAll();
  std::string ids;
  for (const ChildProfile& c : children_) {
    const std::string n = std::to_string(c.id);
    ids += (ids.empty() ? "" : ",") + n;
    list_->SetInt("Picture." + n, c.picture);
    if (!c.name.empty()) list_->SetString("Name." + n, c.name);
  }
  list_->SetString("Children", ids);
  list_->SetInt("NextId", nextId_);
  list_->SetInt("Last", last_);
  // At once rather than through the writer: a removal deletes a folder only once the list no longer names it.
  return list_->Save();
}

const ChildProfile* Profiles::Find(int id) const {
  for (const ChildProfile& c : children_)
    if (c.id == id) return &c;
  return nullptr;
}

std::optional<int> Profiles::Match(const std::string& nameOrNumber) const {
  const std::string wanted = Lower(nameOrNumber);
  // Names are tried before numbers, so a child named "2" wins over the second in the list.
  for (const ChildProfile& c : children_)
    if (!c.name.empty() && Lower(c.name) == wanted) return c.id;
  // The number is a position, not an id: with ids 1 and 4, "2" gives 4.
  if (const std::optional<int> n = ParseId(nameOrNumber); n && *n <= static_cast<int>(children_.size()))
    return children_[static_cast<size_t>(*n - 1)].id;
  return std::nullopt;
}

fs::path Profiles::ChildFolder(int id) const { return single_ ? data_ : data_ / kChildren / std::to_string(id); }
// Meaningful only after Choose(), since chosen_ starts at 0.
fs::path Profiles::ChildFolder() const { return ChildFolder(chosen_); }

bool Profiles::Choose(int id) {
  if (!Find(id)) {
    Log::Warning("Profiles: no child " + std::to_string(id));
    return false;
  }
  // child_ is tested too, as it is null until the first choice.
  if (child_ && chosen_ == id) return true;
  if (child_) child_->Save();
  if (records_) records_->Save();
  auto records = QuietStore(ChildFolder(id) / "records.txt");
  records->UseWriter(writer_);
  records->Load();
  records_ = std::move(records);
  auto store = std::make_unique<PreferenceStore>(ChildFolder(id) / "prefs.txt");
  store->UseWriter(writer_);
  store->Load();
  // Prefs is redirected before the next line destroys the previous child's store, so it never
  // points to a deleted one.
  Prefs::Use(store.get());
  child_ = std::move(store);
  chosen_ = id;
  if (last_ != id) {
    last_ = id;
    SaveList();
  }
  return true;
}

void Profiles::TraceChosen() const {
  const ChildProfile* c = Find(chosen_);
  // Nothing is written before the first choice, when chosen_ is still 0.
  if (!c) return;
  Trace::Emit("child", {{"id", std::to_string(c->id)},
                        {"picture", std::to_string(c->picture)},
                        {"name", Json::Quote(c->name)}});
}

int Profiles::Add(int picture, const std::string& name) {
  if (single_ || children_.size() >= static_cast<size_t>(kMaxChildren)) return 0;
  std::string trimmed = name.substr(0, std::min(name.size(), kMaxNameBytes));
  while (!trimmed.empty() && (static_cast<unsigned char>(trimmed.back()) & 0xC0) == 0x80) trimmed.pop_back();
  if (!trimmed.empty() && (static_cast<unsigned char>(trimmed.back()) & 0x80)) trimmed.pop_back();  // a cut lead byte
  // The number is used up even if a later step fails, so a half-made folder is not handed to
  // another child.
  const int id = nextId_++;
  // The new child hears the language of the one playing now, with no language panel of its own.
  auto first = QuietStore(ChildFolder(id) / "prefs.txt");
  first->Load();
  if (child_) {
    for (const char* key : {"LocaleIDKey", "SecondLocaleIDKey"})
      if (child_->HasKey(key)) first->SetInt(key, child_->GetInt(key));
  }
  first->SetInt("FirstTime", 0);
  // The child's folder is written before the list names it; a kill in between leaves a stray that
  // the next Open() drops.
  if (!first->Save()) return 0;
  children_.push_back({id, std::clamp(picture, 0, kPictures - 1), trimmed});
  if (!SaveList()) {
    children_.pop_back();
    return 0;
  }
  return id;
}

bool Profiles::Remove(int id) {
  // The chosen child is refused because child_, records_ and Prefs still use its stores, and a
  // later save would create the folder again.
  if (single_ || id == chosen_ || children_.size() <= 1 || !Find(id)) return false;
  std::erase_if(children_, [id](const ChildProfile& c) { return c.id == id; });
  if (!SaveList()) return false;
  std::error_code ec;
  fs::remove_all(ChildFolder(id), ec);  // a kill before this leaves a stray, dropped at the next open
  return true;
}

// Each store may be null: the child's two before a choice, the shared one in single-store mode.
// The list is not saved here; Choose(), Add() and Remove() write it through SaveList().
void Profiles::Save() {
  if (child_) child_->Save();
  if (records_) records_->Save();
  if (shared_) shared_->Save();
}

}  // namespace Kinnoli
