// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string_view>
#include <system_error>

#include "platform/core/context.h"
#include "platform/services/disk_writer.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/services/system_settings.h"
#include "platform/services/trace.h"

namespace Kinnoli {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "kinnoli-prefs 1";
// Gives up naming a set-aside file after this many collisions in one second.
constexpr int kMaxAsideSuffix = 1000;

// For catch blocks: logging must not throw out of them either.
void LogQuietly(LogLevel level, std::string_view text) noexcept {
  try {
    Log::Write(level, text);
  } catch (...) {
  }
}

std::string ErrnoText(int err) { return std::strerror(err); }

bool SameValue(const std::variant<int, float, std::string>& a, const std::variant<int, float, std::string>& b) {
  if (a.index() != b.index()) return false;
  // Floats compare by bits: -0 vs 0 is a change worth saving, and NaN must not keep the store dirty.
  if (const float* fa = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

// --- File format -----------------------------------------------------------------------------------

void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out.push_back(c);
    }
  }
}

bool Unescape(std::string_view in, std::string& out, std::string& why) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '\r') {  // we always escape CR, so a raw one means the line ends were rewritten
      why = "raw carriage return";
      return false;
    }
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (++i == in.size()) {
      why = "backslash at end of field";
      return false;
    }
    switch (in[i]) {
      case '\\': out.push_back('\\'); break;
      case 't': out.push_back('\t'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      default: why = std::string("unknown escape \\") + in[i]; return false;
    }
  }
  return true;
}

// to_chars/from_chars rather than printf/strtof: they ignore the C locale, which could otherwise
// write "0,5" and then fail to read our own file back.
template <class T>
void AppendNumber(std::string& out, T value) {
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, result.ptr);
}

template <class T>
bool ParseNumber(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

std::string Serialize(const std::map<std::string, std::variant<int, float, std::string>>& values) {
  std::string out(kHeader);
  out.push_back('\n');
  for (const auto& [key, value] : values) {  // std::map keeps the lines sorted by key
    if (const int* i = std::get_if<int>(&value)) {
      out += "i\t";
      AppendEscaped(out, key);
      out.push_back('\t');
      AppendNumber(out, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      out += "f\t";
      AppendEscaped(out, key);
      out.push_back('\t');
      AppendNumber(out, *f);  // shortest text that reads back to the same float
    } else {
      out += "s\t";
      AppendEscaped(out, key);
      out.push_back('\t');
      AppendEscaped(out, std::get<std::string>(value));
    }
    out.push_back('\n');
  }
  return out;
}

bool ParseLine(std::string_view line, std::map<std::string, std::variant<int, float, std::string>>& out,
               std::string& why) {
  size_t tab1 = line.find('\t');
  size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos) {
    why = "missing fields";
    return false;
  }
  if (line.find('\t', tab2 + 1) != std::string_view::npos) {
    why = "too many fields";
    return false;
  }
  std::string_view type = line.substr(0, tab1);
  std::string_view field = line.substr(tab2 + 1);
  std::string key;
  if (!Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1), key, why)) return false;
  if (out.count(key)) {  // we never write one; which copy would be right?
    why = "duplicate key";
    return false;
  }
  if (type == "i") {
    int value = 0;
    if (!ParseNumber(field, value)) {
      why = "bad int";
      return false;
    }
    out.emplace(std::move(key), value);
  } else if (type == "f") {
    float value = 0;
    if (!ParseNumber(field, value)) {
      why = "bad float";
      return false;
    }
    out.emplace(std::move(key), value);
  } else if (type == "s") {
    std::string value;
    if (!Unescape(field, value, why)) return false;
    out.emplace(std::move(key), std::move(value));
  } else {
    why = "unknown type";
    return false;
  }
  return true;
}

/// All or nothing: any line that does not parse rejects the whole file.
bool Parse(std::string_view bytes, std::map<std::string, std::variant<int, float, std::string>>& out,
           std::string& why) {
  out.clear();
  if (bytes.empty()) {
    why = "empty file";
    return false;
  }
  size_t pos = 0;
  for (int lineNo = 1; pos < bytes.size(); ++lineNo) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) {  // we end every line, so this one was cut short
      why = "line " + std::to_string(lineNo) + ": no line end";
      return false;
    }
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    if (lineNo == 1) {
      if (line != kHeader) {
        why = "bad header";
        return false;
      }
      continue;
    }
    std::string lineWhy;
    if (!ParseLine(line, out, lineWhy)) {
      out.clear();
      why = "line " + std::to_string(lineNo) + ": " + lineWhy;
      return false;
    }
  }
  return true;
}

// --- Disk ------------------------------------------------------------------------------------------

enum class ReadStatus { Ok, Missing, Transient, Failed };

ReadStatus ReadAll(const fs::path& path, std::string& out, int& err) {
  out.clear();
  int fd = -1;
  do {
    // O_NONBLOCK so a FIFO in the file's place reads as empty instead of hanging the app.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    err = errno;
    if (err == ENOENT || err == ENOTDIR) return ReadStatus::Missing;
    // Out of descriptors or memory says nothing about the file; moving it aside would hide good data.
    if (err == EMFILE || err == ENFILE || err == ENOMEM) return ReadStatus::Transient;
    return ReadStatus::Failed;
  }
  ReadStatus status = ReadStatus::Ok;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      err = errno;
      status = err == ENOMEM ? ReadStatus::Transient : ReadStatus::Failed;
      break;
    }
  }
  ::close(fd);
  return status;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

/// Makes a rename in `dir` durable. Returns 0 or the errno; filesystems that cannot sync folders count as done.
int SyncFolder(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return err == EINVAL || err == ENOTSUP ? 0 : err;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (!gmtime_r(&now, &utc)) return "00000000-000000";
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
  return buf;
}

bool PathFree(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() == fs::file_type::not_found;
}

/// The atomic replace: temp file in the same folder, write + fsync, rename, fsync the folder. Returns ""
/// or the message naming the step that failed. Safe to run on any thread.
std::string WriteAtomically(const fs::path& file, const std::string& bytes) {
  auto fail = [&](std::string_view step, int err) {
    return "Could not save preferences to " + file.string() + ": " + std::string(step) + ": " + ErrnoText(err);
  };
  const fs::path folder = file.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail("create folder " + folder.string(), ec.value());
  }
  // A fixed temp name: a save killed midway leaves one stray file that the next save simply reuses.
  fs::path temp = file;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    int openErr = errno;
    return fail("create " + temp.string(), openErr);
  }
  int err = 0;
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), file.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return fail("write " + temp.string(), err);
  }
  if (int syncErr = SyncFolder(folder)) return fail("sync folder", syncErr);
  return "";
}

}  // namespace

// --- PreferenceStore -------------------------------------------------------------------------------

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) {}

void PreferenceStore::Load() {
  if (file_.empty()) return;
  try {
    values_.clear();
    dirty_ = false;
    disk_ = DiskState::Unread;
    std::string bytes;
    std::string why;
    int err = 0;
    switch (ReadAll(file_, bytes, err)) {
      case ReadStatus::Missing:
        disk_ = DiskState::Safe;
        return;
      case ReadStatus::Transient:
        Log::Error("Could not read preferences " + file_.string() + " (" + ErrnoText(err) +
                        "); leaving it untouched and not saving over it");
        return;
      case ReadStatus::Failed:
        why = "unreadable: " + ErrnoText(err);
        break;
      case ReadStatus::Ok: {
        std::map<std::string, Value> parsed;
        if (Parse(bytes, parsed, why)) {
          values_ = std::move(parsed);
          disk_ = DiskState::Safe;
          return;
        }
        break;
      }
    }
    disk_ = DiskState::CorruptInPlace;
    SetAside(why);
  } catch (...) {
    values_.clear();
    dirty_ = false;
    LogQuietly(LogLevel::Error, "Preferences could not be loaded (out of memory?); not saving over the file");
  }
}

bool PreferenceStore::SetAside(std::string_view why) {
  std::string base = file_.string() + ".corrupt-" + UtcStamp();
  fs::path aside = base;
  for (int n = 1; !PathFree(aside); ++n) {
    if (n == kMaxAsideSuffix) {
      Log::Error("Preferences file " + file_.string() + " is corrupt (" + std::string(why) +
                      ") but no free name to move it to; keeping it and not saving over it");
      return false;
    }
    aside = base + "-" + std::to_string(n);
  }
  if (::rename(file_.c_str(), aside.c_str()) != 0) {
    int err = errno;
    Log::Error("Preferences file " + file_.string() + " is corrupt (" + std::string(why) +
                    ") and could not be moved to " + aside.string() + " (" + ErrnoText(err) +
                    "); keeping it and not saving over it");
    return false;
  }
  SyncFolder(file_.parent_path());
  disk_ = DiskState::Safe;
  Log::Warning("Preferences file " + file_.string() + " is corrupt (" + std::string(why) + "); moved it to " +
                    aside.string() + " and starting empty");
  return true;
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  const int* value = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  const float* value = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  try {
    auto it = values_.find(key);
    const std::string* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
  } catch (...) {
    LogQuietly(LogLevel::Error, "Preferences: out of memory reading a text value");
    return {};
  }
}

void PreferenceStore::SetInt(const std::string& key, int value) { Put(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

void PreferenceStore::Put(const std::string& key, Value value) {
  try {
    if (const std::string* text = std::get_if<std::string>(&value))
      Trace::Pref(key, Json::Quote(*text));
    else if (const int* i = std::get_if<int>(&value))
      Trace::Pref(key, Json::Number(*i));
    else
      Trace::Pref(key, Json::Number(std::get<float>(value)));

    auto it = values_.find(key);
    if (it != values_.end() && SameValue(it->second, value)) return;
    values_.insert_or_assign(key, std::move(value));
    dirty_ = true;
  } catch (...) {
    LogQuietly(LogLevel::Error, "Preferences: could not store a value (out of memory?)");
  }
}

void PreferenceStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) != 0) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool PreferenceStore::Save() {
  CollectFailedSave();
  if (file_.empty() || !dirty_) return true;
  const auto started = std::chrono::steady_clock::now();
  struct Timed {  // however Save() leaves, the time it held its caller counts
    std::chrono::steady_clock::time_point started;
    double& longest;
    ~Timed() {
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      if (took > longest) longest = took;
    }
  } timed{started, longestSave_};
  try {
    if (disk_ == DiskState::CorruptInPlace && !SetAside("found at load")) return false;
    // A file we never read may hold data this store does not have; replacing it would lose that.
    if (disk_ == DiskState::Unread && !PathFree(file_)) {
      Log::Error("Not saving preferences to " + file_.string() + ": the file there was never loaded");
      return false;
    }
    std::string bytes = Serialize(values_);
    ++saves_;
    if (writer_) {
      // The bytes are this moment's values; a later save queued before this one starts replaces it.
      writer_->Submit(file_.string(), [file = file_, bytes = std::move(bytes), failed = saveFailed_] {
        std::string error = WriteAtomically(file, bytes);
        if (!error.empty()) *failed = true;
        return error;
      });
      dirty_ = false;
      disk_ = DiskState::Safe;
      return true;
    }
    if (std::string error = WriteAtomically(file_, bytes); !error.empty()) {
      // Callers may save every frame; the same failure is reported once, not sixty times a second.
      if (error != lastError_) Log::Error(error);
      lastError_ = std::move(error);
      return false;
    }
    lastError_.clear();
    dirty_ = false;
    disk_ = DiskState::Safe;
    return true;
  } catch (...) {
    LogQuietly(LogLevel::Error, "Preferences could not be saved (out of memory?)");
    return false;
  }
}

void PreferenceStore::CollectFailedSave() const {
  if (saveFailed_->exchange(false)) dirty_ = true;
}

bool PreferenceStore::Dirty() const {
  CollectFailedSave();
  return dirty_;
}
const fs::path& PreferenceStore::File() const { return file_; }

// --- Prefs -----------------------------------------------------------------------------------

namespace {
// The store this run uses: the session's, or one in memory.
struct StoreInUse {
  PreferenceStore* used = nullptr;
  PreferenceStore builtIn;
};
}  // namespace

void Prefs::Use(PreferenceStore* store) { RunContext::Current().Get<StoreInUse>().used = store; }
PreferenceStore& Prefs::Store() {
  StoreInUse& slot = RunContext::Current().Get<StoreInUse>();
  return slot.used ? *slot.used : slot.builtIn;
}
// The system-wide settings (SystemSettings) lie under the user's own: a default shows until the user
// chooses, a lock always wins and refuses changes.
namespace {
const SystemSettings::Setting* SystemSetting(const std::string& key) { return SystemSettings::Current().Find(key); }
bool RefusedAsLocked(const std::string& key) {
  if (!SystemSettings::Current().Locked(key)) return false;
  Log::Info("Prefs: " + key + " is locked by " + SystemSettings::Current().source() + "; it stays as it is.");
  return true;
}
}  // namespace

bool Prefs::HasKey(const std::string& key) { return Store().HasKey(key) || SystemSetting(key); }
int Prefs::GetInt(const std::string& key, int defaultValue) {
  const SystemSettings::Setting* system = SystemSetting(key);
  const int* value = system ? std::get_if<int>(&system->value) : nullptr;
  if (value && (system->locked || !Store().HasKey(key))) return *value;
  return Store().GetInt(key, defaultValue);
}
float Prefs::GetFloat(const std::string& key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  const SystemSettings::Setting* system = SystemSetting(key);
  const std::string* value = system ? std::get_if<std::string>(&system->value) : nullptr;
  if (value && (system->locked || !Store().HasKey(key))) return *value;
  return Store().GetString(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int value) {
  if (!RefusedAsLocked(key)) Store().SetInt(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
  if (!RefusedAsLocked(key)) Store().SetFloat(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
  if (!RefusedAsLocked(key)) Store().SetString(key, value);
}
void Prefs::DeleteKey(const std::string& key) {
  if (RefusedAsLocked(key)) return;
  // Under a system default a user's "nothing" (no hidden games) is a choice of its own, kept as empty text.
  const SystemSettings::Setting* system = SystemSetting(key);
  if (system && std::holds_alternative<std::string>(system->value)) Store().SetString(key, "");
  else Store().DeleteKey(key);
}
void Prefs::Save() { Store().Save(); }

}  // namespace Kinnoli
