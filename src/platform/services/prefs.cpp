// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/core/context.h"
#include "platform/services/disk_writer.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/services/system_settings.h"
#include "platform/services/trace.h"
#include "platform/core/utf8.h"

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
    if (c == '\r') {  // we always escape CR; one inside a line is damage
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

/// A whole number as written, saturated at the ends of long long, so that a number too big for an int
/// can still be brought back into its key's range instead of being lost.
bool ParseWhole(std::string_view text, long long& value) {
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  if (result.ptr != end) return false;
  if (result.ec == std::errc::result_out_of_range) {
    value = text.starts_with('-') ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    return true;
  }
  return result.ec == std::errc();
}

bool ParseFloat(std::string_view text, float& value) {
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

// --- The numbers this game keeps, and the values each can take ----------------------------------------

/// What becomes of a number outside its range: a count that only ever grows towards a limit (today's
/// play time) is held at the nearest end, so an edited or damaged file cannot give a child a fresh day;
/// a switch, an index or a level goes back to its default, where the nearest end would mean nothing.
enum class Outside { Clamp, Drop };

struct NumberRange {
  std::string_view key;
  bool prefix;  // "score-" covers every rank
  double min, max;
  Outside outside;
};

// A day is at most 25 hours long (the day the clocks go back).
constexpr double kSecondsInLongestDay = 25 * 60 * 60;
constexpr double kIntMax = std::numeric_limits<int>::max();

constexpr NumberRange kRanges[] = {
    {"FirstTime", false, 0, 1, Outside::Drop},
    {"MusicStatus", false, 0, 1, Outside::Drop},
    {"AspectRatio", false, 1.0 / 1024, 1024, Outside::Drop},  // any window from 16x16384 to 16384x16
    {"LocaleIDKey", false, 0, 12, Outside::Drop},
    {"SecondLocaleIDKey", false, -1, 12, Outside::Drop},
    {"score-", true, -1, kIntMax, Outside::Drop},
    {"se-mute", false, 0, 1, Outside::Drop},
    {"bgm-mute", false, 0, 1, Outside::Drop},
    {"NumRemainShakes", false, 0, 2, Outside::Drop},
    {"NumRemainDestroy", false, 0, 2, Outside::Drop},
    {"KioskMode", false, 0, 1, Outside::Drop},
    {"TapMode", false, 0, 1, Outside::Drop},
    {"MusicVolume", false, 0, 3, Outside::Drop},
    {"VoicesVolume", false, 0, 3, Outside::Drop},
    {"EffectsVolume", false, 0, 3, Outside::Drop},
    {"PlayTimeLimit", false, 0, 24 * 60, Outside::Clamp},
    {"PlayTimeUsed", false, 0, kSecondsInLongestDay, Outside::Clamp},
    {"PlayTimeGranted", false, 0, kSecondsInLongestDay, Outside::Clamp},
};

const NumberRange* RangeOf(std::string_view key) {
  for (const NumberRange& r : kRanges)
    if (r.prefix ? key.starts_with(r.key) : key == r.key) return &r;
  return nullptr;
}

std::string NumberText(double v) {
  std::string out;
  if (v == std::floor(v) && std::fabs(v) < 1e15) AppendNumber(out, static_cast<long long>(v));
  else AppendNumber(out, v);
  return out;
}

// --- Reading ---------------------------------------------------------------------------------------

using Values = std::map<std::string, std::variant<int, float, std::string>>;

/// What a file held: every whole, valid line, and a word on each line that was dropped or changed.
struct Parsed {
  Values values;
  std::vector<std::string> notes;  // "line 7 (bad int)", in file order
  int droppedOrChanged = 0;
};

/// One line into `out`. Returns "" when the line was taken as written, else what was wrong with it
/// (a number brought back into its range is taken, and noted all the same).
std::string ParseLine(std::string_view line, Values& out) {
  size_t tab1 = line.find('\t');
  size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos) return "missing fields";
  if (line.find('\t', tab2 + 1) != std::string_view::npos) return "too many fields";
  std::string_view type = line.substr(0, tab1);
  std::string_view field = line.substr(tab2 + 1);
  std::string key, why;
  if (!Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1), key, why)) return why;
  if (out.count(key)) return "a second " + Utf8::QuotedName(key) + "; the first one is kept";  // we never write one
  const NumberRange* range = RangeOf(key);
  // A number outside its key's range: held at the nearest end or dropped, as the key asks.
  auto checked = [&](double value, auto store) -> std::string {
    if (range && !(value >= range->min && value <= range->max)) {
      std::string note = Utf8::QuotedName(key) + " " + std::string(field) + " is outside " + NumberText(range->min) +
                         ".." + NumberText(range->max);
      if (range->outside == Outside::Drop) return note;
      const double nearest = value < range->min ? range->min : range->max;  // NaN counts as too big
      store(nearest);
      return note + ", kept as " + NumberText(nearest);
    }
    store(value);
    return "";
  };
  if (type == "i") {
    long long value = 0;
    if (!ParseWhole(field, value)) return "bad int";
    if (!range && (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()))
      return "int out of range";
    return checked(static_cast<double>(value),
                   [&](double v) { out.emplace(std::move(key), static_cast<int>(v)); });
  }
  if (type == "f") {
    float value = 0;
    if (!ParseFloat(field, value)) return "bad float";
    return checked(value, [&](double v) { out.emplace(std::move(key), static_cast<float>(v)); });
  }
  if (type == "s") {
    std::string value;
    if (!Unescape(field, value, why)) return why;
    out.emplace(std::move(key), std::move(value));
    return "";
  }
  return "unknown type";
}

/// Every whole, valid line is kept; each other one is noted. Line ends may be LF or CRLF (a copy made on
/// another computer): we write LF and escape every CR, so a CR just before an LF can only be a line end.
Parsed Parse(std::string_view bytes) {
  Parsed parsed;
  auto note = [&](int lineNo, const std::string& what) {
    ++parsed.droppedOrChanged;
    parsed.notes.push_back("line " + std::to_string(lineNo) + " (" + what + ")");
  };
  if (bytes.empty()) {
    ++parsed.droppedOrChanged;
    parsed.notes.push_back("empty file");
    return parsed;
  }
  size_t pos = 0;
  for (int lineNo = 1; pos < bytes.size(); ++lineNo) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) {  // we end every line, so this one was cut short
      note(lineNo, "no line end");
      break;
    }
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (lineNo == 1) {
      if (line != kHeader) note(lineNo, "bad header");
      continue;
    }
    if (std::string why = ParseLine(line, parsed.values); !why.empty()) note(lineNo, why);
  }
  return parsed;
}

/// The dropped lines for a message: the first few, then how many more.
std::string NotesText(const std::vector<std::string>& notes) {
  constexpr size_t kShown = 8;
  std::string out;
  for (size_t i = 0; i < notes.size() && i < kShown; ++i) out += (i ? ", " : "") + notes[i];
  if (notes.size() > kShown) out += " and " + std::to_string(notes.size() - kShown) + " more";
  return out;
}

// --- Disk ------------------------------------------------------------------------------------------

enum class ReadStatus { Ok, Missing, Transient, Failed, NotRegular };

/// "a FIFO", "a folder" ...: what stands where the file should be.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "not a regular file";
}

/// `kind` is set for NotRegular: something that is not a file (a FIFO, a device, a folder) is neither
/// read nor moved, since reading a FIFO takes what another program meant for someone else.
ReadStatus ReadAll(const fs::path& path, std::string& out, int& err, std::string& kind) {
  out.clear();
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    kind = KindOf(st.st_mode);
    return ReadStatus::NotRegular;
  }
  int fd = -1;
  do {
    // O_NONBLOCK so a FIFO put in the file's place since the stat cannot hang the app.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    err = errno;
    if (err == ENOENT || err == ENOTDIR) return ReadStatus::Missing;
    // Out of descriptors or memory says nothing about the file; moving it aside would hide good data.
    if (err == EMFILE || err == ENFILE || err == ENOMEM) return ReadStatus::Transient;
    return ReadStatus::Failed;
  }
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    kind = KindOf(st.st_mode);
    return ReadStatus::NotRegular;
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

std::string WriteFileAtomically(const fs::path& file, const std::string& bytes) { return WriteAtomically(file, bytes); }
int SyncFolderOf(const fs::path& dir) { return SyncFolder(dir); }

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
    std::string kind;
    int err = 0;
    switch (ReadAll(file_, bytes, err, kind)) {
      case ReadStatus::Missing:
        disk_ = DiskState::Safe;
        return;
      case ReadStatus::Transient:
        Log::Error("Could not read preferences " + file_.string() + " (" + ErrnoText(err) +
                        "); leaving it untouched and not saving over it");
        return;
      case ReadStatus::NotRegular:
        disk_ = DiskState::Refused;
        Log::Warning("Preferences file " + file_.string() + " is " + kind +
                     ", not a file; leaving it as it is, starting empty and saving nothing this run");
        return;
      case ReadStatus::Failed:
        why = "unreadable: " + ErrnoText(err);
        break;
      case ReadStatus::Ok: {
        Parsed parsed = Parse(bytes);
        values_ = std::move(parsed.values);
        if (parsed.droppedOrChanged == 0) {
          disk_ = DiskState::Safe;
          return;
        }
        why = NotesText(parsed.notes);
        // What was kept must reach the disk again once the damaged file has gone aside.
        dirty_ = !values_.empty();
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
  const std::string kept = values_.empty() ? "starting empty"
                           : values_.size() == 1 ? "kept the 1 setting on a whole line"
                                                 : "kept the " + std::to_string(values_.size()) +
                                                       " settings on whole lines";
  Log::Warning("Preferences file " + file_.string() + " is corrupt (" + std::string(why) + "); moved it to " +
                    aside.string() + " and " + kept);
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
    if (traced_) {
      if (const std::string* text = std::get_if<std::string>(&value))
        Trace::Pref(key, Json::Quote(*text));
      else if (const int* i = std::get_if<int>(&value))
        Trace::Pref(key, Json::Number(*i));
      else
        Trace::Pref(key, Json::Number(std::get<float>(value)));
    }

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

std::vector<std::string> PreferenceStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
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
    if (disk_ == DiskState::Refused) return false;  // told once, at load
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
  PreferenceStore* shared = nullptr;
  PreferenceStore builtIn;
};

/// The store that holds `key`: the shared one for the settings of everyone, else the child's.
PreferenceStore& StoreFor(const std::string& key) {
  StoreInUse& slot = RunContext::Current().Get<StoreInUse>();
  if (slot.shared && Prefs::SharedKey(key)) return *slot.shared;
  return slot.used ? *slot.used : slot.builtIn;
}
}  // namespace

void Prefs::Use(PreferenceStore* store) { RunContext::Current().Get<StoreInUse>().used = store; }
void Prefs::UseShared(PreferenceStore* store) { RunContext::Current().Get<StoreInUse>().shared = store; }
bool Prefs::SharedKey(const std::string& key) { return key == "KioskMode" || key == "AspectRatio"; }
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

bool Prefs::HasKey(const std::string& key) { return StoreFor(key).HasKey(key) || SystemSetting(key); }
int Prefs::GetInt(const std::string& key, int defaultValue) {
  const SystemSettings::Setting* system = SystemSetting(key);
  const int* value = system ? std::get_if<int>(&system->value) : nullptr;
  if (value && (system->locked || !StoreFor(key).HasKey(key))) return *value;
  return StoreFor(key).GetInt(key, defaultValue);
}
float Prefs::GetFloat(const std::string& key, float defaultValue) {
  return StoreFor(key).GetFloat(key, defaultValue);
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  const SystemSettings::Setting* system = SystemSetting(key);
  const std::string* value = system ? std::get_if<std::string>(&system->value) : nullptr;
  if (value && (system->locked || !StoreFor(key).HasKey(key))) return *value;
  return StoreFor(key).GetString(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int value) {
  if (!RefusedAsLocked(key)) StoreFor(key).SetInt(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
  if (!RefusedAsLocked(key)) StoreFor(key).SetFloat(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
  if (!RefusedAsLocked(key)) StoreFor(key).SetString(key, value);
}
void Prefs::DeleteKey(const std::string& key) {
  if (RefusedAsLocked(key)) return;
  // Under a system default a user's "nothing" (no hidden games) is a choice of its own, kept as empty text.
  const SystemSettings::Setting* system = SystemSetting(key);
  if (system && std::holds_alternative<std::string>(system->value)) StoreFor(key).SetString(key, "");
  else StoreFor(key).DeleteKey(key);
}
void Prefs::Save() {
  Store().Save();
  if (PreferenceStore* shared = RunContext::Current().Get<StoreInUse>().shared) shared->Save();
}

}  // namespace Kinnoli
