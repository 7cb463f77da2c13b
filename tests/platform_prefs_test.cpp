// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/prefs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
#include <limits>
#include <regex>
#include <sstream>
#include <variant>
#include <vector>

#include "file_bytes.h"
#include "platform/services/disk_writer.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/services/trace.h"

namespace Kinnoli {
namespace {
namespace fs = std::filesystem;

// The stream is a temporary, so it is closed and its bytes are flushed by the end of the
// statement; a read on the next line sees them all. An existing file is truncated, and the parent
// folder must already exist.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Gives 0 when stat fails, so a file that disappeared also counts as different from one that was
// there. stat follows links, so a link yields its target's number.
ino_t Inode(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Reads the recorded events, so it sees what was logged since the last Trace::Clear() while
// recording was on. Loops over several rows clear the trace first, or warnings of earlier rows
// would be counted again.
std::vector<std::string> LogTexts(const char* level) {
  std::vector<std::string> out;
  for (const auto& e : Trace::Events())
    if (e.kind == "log" && e.Text("level") == level) out.push_back(e.Text("text"));
  return out;
}

class PrefsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so this has to be a writable array and not a pointer
    // to a literal.
    char tmpl[] = "/tmp/kinnoli-prefs-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    file_ = dir_ / "prefs.txt";
    Log::SetConsoleEnabled(false);
    Trace::SetRecording(true);
    Trace::Clear();
  }
  void TearDown() override {
    Trace::SetRecording(false);
    Trace::Clear();
    Log::SetConsoleEnabled(true);
    std::error_code ec;
    // Each folder gets its permissions back before the iterator steps into it, and remove_all
    // needs them too. dir_ itself is not among the entries, so a test that locks dir_ has to
    // unlock it again.
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ec))  // undo read-only folders
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  /// Files that Load() set aside next to `file`.
  static std::vector<fs::path> AsideFiles(const fs::path& file) {
    std::vector<fs::path> out;
    // rfind with position 0 can match only at the very start, so this is a "starts with" test. A
    // "-1" after the time stamp still matches.
    std::string prefix = file.filename().string() + ".corrupt-";
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
    return out;
  }

  // Load() comes first because a store that has not read an existing file refuses to save over it.
  // Other keys already in the file survive, so repeated calls on one path reset only "stars" and
  // "name".
  void WriteGoodFile(const fs::path& file) {
    PreferenceStore store(file);
    store.Load();
    store.SetInt("stars", 12);
    store.SetString("name", "Mia");
    ASSERT_TRUE(store.Save());
  }

  fs::path dir_;
  // SetUp only chooses this path and creates no file there, so a test that does not write one
  // starts with a missing file.
  fs::path file_;
};

using Value = std::variant<int, float, std::string>;
struct Entry {
  std::string key;
  Value value;
};

// Writes with one store and reads with a second one, so the values can only have come through the
// file. The entries cover the ends of both number types and the characters the format has to
// escape, in keys as well as in values.
TEST_F(PrefsFileTest, RoundTripKeepsEveryValueExactly) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Entry> entries = {
      {"zero", 0},
      {"negative", -42},
      {"min", std::numeric_limits<int>::min()},
      {"max", std::numeric_limits<int>::max()},
      {"tenth", 0.1f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"huge", -std::numeric_limits<float>::max()},
      {"pi", 3.14159274f},
      {"minus zero", -0.0f},
      {"infinite", inf},
      {"empty", std::string()},
      {"controls", std::string("tab\there\nnew line\r\nCRLF")},
      {"backslashes", std::string("a\\tb \\ end\\")},
      {"unicode", std::string("Bär 🐻 ✓ 日本")},
      {"key\twith\ttabs\nand\\lines", std::string("v")},
      {"", 7},
  };
  const fs::path file = dir_ / "new folder" / "prefs.txt";  // Save creates the folder
  PreferenceStore writer(file);
  writer.Load();
  for (const auto& e : entries) {
    if (auto* i = std::get_if<int>(&e.value)) writer.SetInt(e.key, *i);
    if (auto* f = std::get_if<float>(&e.value)) writer.SetFloat(e.key, *f);
    if (auto* s = std::get_if<std::string>(&e.value)) writer.SetString(e.key, *s);
  }
  // Kept out of the table because the loop compares floats by their bits, and for NaN only being
  // NaN is asked for, not one particular bit pattern.
  writer.SetFloat("nan", std::nanf(""));
  ASSERT_TRUE(writer.Save());
  EXPECT_FALSE(writer.Dirty());
  // Saving goes through a ".tmp" file next to the real one; after a successful save it has been
  // renamed away.
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

  PreferenceStore reader(file);
  reader.Load();
  EXPECT_TRUE(LogTexts("warning").empty());
  for (const auto& e : entries) {
    SCOPED_TRACE(e.key);
    // Without this check a lost key could only be noticed through the default, which is why the
    // defaults below (99, 99.0f, "default") are also values that no entry uses.
    ASSERT_TRUE(reader.HasKey(e.key));
    if (auto* i = std::get_if<int>(&e.value)) {
      EXPECT_EQ(reader.GetInt(e.key, 99), *i);
    } else if (auto* f = std::get_if<float>(&e.value)) {  // by bits, so -0 and infinities count
      EXPECT_EQ(std::bit_cast<std::uint32_t>(reader.GetFloat(e.key, 99.0f)), std::bit_cast<std::uint32_t>(*f));
    } else {
      EXPECT_EQ(reader.GetString(e.key, "default"), std::get<std::string>(e.value));
    }
  }
  EXPECT_TRUE(std::isnan(reader.GetFloat("nan")));
  EXPECT_FALSE(reader.Dirty());
}

// Pins the format byte for byte: a header line, then type, key and value separated by tabs. The
// keys go in as b, a, c and come out as a, b, c, so the order is by key and not by type or time of
// setting. Tabs, line feeds and backslashes become two characters each, so a raw tab or line feed
// is always a separator.
TEST_F(PrefsFileTest, FileIsSortedEscapedText) {
  PreferenceStore store(file_);
  store.Load();
  store.SetInt("b", -3);
  store.SetString("a", "x\ty\\");
  store.SetFloat("c\n", 0.5f);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadBytes(file_), "kinnoli-prefs 1\ns\ta\tx\\ty\\\\\ni\tb\t-3\nf\tc\\n\t0.5\n");
}

TEST_F(PrefsFileTest, SaveWritesOnlyWhenSomethingChanged) {
  struct Row {
    const char* name;
    std::function<void(PreferenceStore&)> change;
    bool writes;
  };
  // The store compares a new value with the one it holds, not with the file. Setting 12 over 12
  // changes nothing, but 12 to 1 and back to 12 are two changes and still cause a write. The type
  // counts as well, so 12.0f over 12 is a change.
  const std::vector<Row> rows = {
      {"nothing", [](PreferenceStore&) {}, false},
      {"same int", [](PreferenceStore& s) { s.SetInt("stars", 12); }, false},
      {"same text", [](PreferenceStore& s) { s.SetString("name", "Mia"); }, false},
      {"delete missing key", [](PreferenceStore& s) { s.DeleteKey("nope"); }, false},
      {"new int", [](PreferenceStore& s) { s.SetInt("stars", 13); }, true},
      {"same number, other type", [](PreferenceStore& s) { s.SetFloat("stars", 12.0f); }, true},
      {"new text", [](PreferenceStore& s) { s.SetString("name", "Ole"); }, true},
      {"new key", [](PreferenceStore& s) { s.SetInt("new", 0); }, true},
      {"delete key", [](PreferenceStore& s) { s.DeleteKey("stars"); }, true},
      {"delete all", [](PreferenceStore& s) { s.DeleteAll(); }, true},
      {"change and change back", [](PreferenceStore& s) { s.SetInt("stars", 1); s.SetInt("stars", 12); }, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WriteGoodFile(file_);
    PreferenceStore store(file_);
    store.Load();
    ASSERT_FALSE(store.Dirty());
    // A skipped save leaves the same inode in place, which shows that nothing was written even
    // where the bytes would have been equal.
    const ino_t before = Inode(file_);
    row.change(store);
    EXPECT_EQ(store.Dirty(), row.writes);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(Inode(file_) != before, row.writes);  // every write replaces the file by rename
    EXPECT_FALSE(store.Dirty());
  }
}

TEST_F(PrefsFileTest, DeletedFileIsNotRecreatedWithoutAChange) {
  PreferenceStore store(file_);
  store.Load();  // missing file: empty and clean
  EXPECT_TRUE(LogTexts("warning").empty());
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(fs::exists(file_));

  store.SetInt("level", 2);
  ASSERT_TRUE(store.Save());
  fs::remove(file_);
  // Level 2 is already the value in memory, so the store stays clean and Save() succeeds without
  // looking for the file. Only the change to 3 below brings the file back.
  store.SetInt("level", 2);
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(fs::exists(file_));

  store.SetInt("level", 3);
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(fs::exists(file_));
}

// Runs without the fixture, so it has to switch recording on and off and clear the events itself.
// The store has no file; tracing happens in the setters and not in Save().
TEST(PreferenceStoreTest, EverySetIsTraced) {
  Trace::SetRecording(true);
  Trace::Clear();
  PreferenceStore store;
  store.SetInt("stars", -3);
  store.SetFloat("volume", 0.25f);
  store.SetString("name", "Li \"Lu\"\n");
  store.SetInt("stars", -3);  // unchanged, still traced
  std::vector<std::pair<std::string, std::string>> seen;
  // Text() gives the decoded key, while fields holds the value in its JSON form. That is why the
  // expected string goes through Json::Quote and the numbers appear bare.
  for (const auto& e : Trace::Events())
    if (e.kind == "pref") seen.emplace_back(e.Text("key"), e.fields.at("value"));
  Trace::SetRecording(false);
  Trace::Clear();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"stars", "-3"}, {"volume", "0.25"}, {"name", Json::Quote("Li \"Lu\"\n")}, {"stars", "-3"}};
  EXPECT_EQ(seen, expected);
}

// A key has one value of one type. A getter of another type returns its default and converts
// nothing: the string "5" is not read as the int 5, nor is 2.0f read as 2.
TEST(PreferenceStoreTest, OtherTypeGivesTheDefault) {
  PreferenceStore store;
  store.SetInt("k", 5);
  EXPECT_EQ(store.GetFloat("k", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("k", "d"), "d");
  store.SetString("k", "5");  // replaces value and type
  EXPECT_EQ(store.GetInt("k", -1), -1);
  EXPECT_EQ(store.GetString("k"), "5");
  store.SetFloat("k", 2.0f);
  EXPECT_EQ(store.GetInt("k", -1), -1);
  EXPECT_EQ(store.GetFloat("k"), 2.0f);
  EXPECT_EQ(store.GetInt("missing", 8), 8);
}

// Each row puts a damaged file in a folder of its own, loads it, and follows it through three
// stages: what the store kept, what was set aside and reported, and what a second store reads
// after the next save.
TEST_F(PrefsFileTest, DamagedFileKeepsEveryWholeValidLineAndIsSetAsideWithItsBytes) {
  struct Row {
    const char* name;
    std::string bytes;
    std::vector<Entry> kept;           // besides these, only "bad" is looked for (and must be absent)
    std::vector<std::string> dropped;  // each named in the warning
  };
  const std::vector<Entry> good = {{"good", 1}};
  const std::vector<Row> rows = {
      {"empty file", "", {}, {"empty file"}},
      {"other header", "kinnoli-prefs 2\ni\tgood\t1\n", good, {"line 1 (bad header)"}},
      {"no header", "i\tbad\t1\ni\tgood\t1\n", good, {"line 1 (bad header)"}},
      {"last line cut off", "kinnoli-prefs 1\ni\tgood\t1\ni\tbad\t12", good, {"line 3 (no line end)"}},
      {"unknown type", "kinnoli-prefs 1\nb\tbad\t1\ni\tgood\t1\n", good, {"line 2 (unknown type)"}},
      {"bad int", "kinnoli-prefs 1\ni\tgood\t1\ni\tbad\t1.5\n", good, {"line 3 (bad int)"}},
      {"int out of range", "kinnoli-prefs 1\ni\tgood\t1\ni\tbad\t99999999999\n", good, {"line 3 (int out of range)"}},
      {"bad float", "kinnoli-prefs 1\ni\tgood\t1\nf\tbad\t0.5x\n", good, {"line 3 (bad float)"}},
      {"stray escape", "kinnoli-prefs 1\ni\tgood\t1\ns\tbad\tM\\ia\n", good, {"line 3 (unknown escape"}},
      {"escape at end", "kinnoli-prefs 1\ni\tgood\t1\ns\tbad\tMia\\\n", good, {"line 3 (backslash at end"}},
      {"raw CR inside a line", "kinnoli-prefs 1\ns\tbad\tM\ria\ni\tgood\t1\n", good, {"line 2 (raw carriage"}},
      {"missing field", "kinnoli-prefs 1\ni\tgood\t1\ns\tbad\n", good, {"line 3 (missing fields)"}},
      {"extra field", "kinnoli-prefs 1\ni\tgood\t1\ns\tbad\tMia\tOle\n", good, {"line 3 (too many fields)"}},
      {"blank line", "kinnoli-prefs 1\n\ni\tgood\t1\n", good, {"line 2 (missing fields)"}},
      {"duplicate key: the first is kept", "kinnoli-prefs 1\ni\tgood\t1\ni\tgood\t2\n", good, {"line 3 (a second"}},
      {"two bad lines", "kinnoli-prefs 1\nzz\ni\tgood\t1\ni\tbad\tx\ns\tname\tMia\n",
       {{"good", 1}, {"name", std::string("Mia")}},
       {"line 2 (missing fields)", "line 4 (bad int)"}},
      {"binary junk", std::string("\0\xff\xfe garbage\n\x01", 14), {}, {"line 1 (bad header)", "line 2"}},
  };
  // Eight digits of date and six of time. No "-1" may follow here, because every row's new folder
  // has no earlier file to clash with.
  const std::regex asideName(R"(prefs\.txt\.corrupt-\d{8}-\d{6})");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path folder = dir_ / row.name;
    const fs::path file = folder / "prefs.txt";
    fs::create_directory(folder);
    WriteBytes(file, row.bytes);
    Trace::Clear();

    PreferenceStore store(file);
    store.Load();
    // Used on the damaged load and again on the rewritten file. ASSERT_TRUE leaves only this
    // lambda, not the test. Rows may keep ints and strings; a float would reach
    // std::get<std::string> and throw.
    auto expectKept = [&](const PreferenceStore& s) {
      for (const auto& e : row.kept) {
        SCOPED_TRACE(e.key);
        ASSERT_TRUE(s.HasKey(e.key));
        if (auto* i = std::get_if<int>(&e.value)) {
          EXPECT_EQ(s.GetInt(e.key, 99), *i);
        } else {
          EXPECT_EQ(s.GetString(e.key), std::get<std::string>(e.value));
        }
      }
      EXPECT_FALSE(s.HasKey("bad"));
    };
    expectKept(store);
    // What was kept is written again once the damaged file has gone aside.
    EXPECT_EQ(store.Dirty(), !row.kept.empty());
    // Load() itself moves the damaged file away, so until the next Save() there is no file at this
    // path.
    EXPECT_FALSE(fs::exists(file));
    const auto aside = AsideFiles(file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(), asideName)) << aside[0];
    EXPECT_EQ(ReadBytes(aside[0]), row.bytes);
    const auto warnings = LogTexts("warning");
    // One warning covers the whole file, however many lines were dropped. It names the file, the
    // place it went to and each dropped line.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(aside[0].string()), std::string::npos) << warnings[0];
    for (const auto& line : row.dropped) EXPECT_NE(warnings[0].find(line), std::string::npos) << warnings[0];

    // Rows that kept nothing leave the store clean, and Save() would then write nothing. This
    // change makes every row produce a new file.
    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadBytes(aside[0]), row.bytes);
    Trace::Clear();
    PreferenceStore again(file);
    again.Load();
    EXPECT_EQ(again.GetInt("fresh"), 1);
    expectKept(again);
    // The file written after the damage has to load without complaint, so the same loss is not
    // reported at every start.
    EXPECT_TRUE(LogTexts("warning").empty());
  }
}

// Takes one good file and damages it in two ways: changed line ends, which lose nothing, and a
// cut, which loses only the last setting.
TEST_F(PrefsFileTest, AFileCutShortOrCopiedWithCrlfLineEndsKeepsTheFamilysSettings) {
  PreferenceStore writer(file_);
  writer.Load();
  writer.SetString("UnlockedStickers", "3,14,15,9,26,5,35,8,97,32,38,46");
  writer.SetInt("KioskMode", 1);
  writer.SetInt("PlayTimeLimit", 30);
  writer.SetString("HiddenEntries", "PlayPuzzle,PlayCooking,PlayNumber");
  writer.SetInt("se-mute", 1);  // sorts last, so the cut takes it
  ASSERT_TRUE(writer.Save());
  const std::string whole = ReadBytes(file_);
  auto expectSettings = [](const PreferenceStore& s) {
    EXPECT_EQ(s.GetString("UnlockedStickers"), "3,14,15,9,26,5,35,8,97,32,38,46");
    EXPECT_EQ(s.GetInt("KioskMode"), 1);
    EXPECT_EQ(s.GetInt("PlayTimeLimit"), 30);
    EXPECT_EQ(s.GetString("HiddenEntries"), "PlayPuzzle,PlayCooking,PlayNumber");
  };

  {
    SCOPED_TRACE("CRLF");
    std::string crlf;
    // A CR directly before the line feed is accepted as part of the line end. Elsewhere in a line
    // a raw CR makes the line invalid, as the table of damaged files shows.
    for (char c : whole) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteBytes(file_, crlf);
    PreferenceStore store(file_);
    store.Load();
    expectSettings(store);
    EXPECT_EQ(store.GetInt("se-mute"), 1);
    EXPECT_TRUE(LogTexts("warning").empty());
    EXPECT_TRUE(AsideFiles(file_).empty()) << "a whole file is no damage";
  }
  {
    SCOPED_TRACE("5 bytes short");
    // The last line has 12 bytes with its line end, so cutting 5 leaves "i", a tab and "se-mu".
    // The missing line end gives it away before the shortened key can be taken for a real one.
    WriteBytes(file_, whole.substr(0, whole.size() - 5));
    PreferenceStore store(file_);
    store.Load();
    expectSettings(store);
    EXPECT_FALSE(store.HasKey("se-mute"));
    const auto warnings = LogTexts("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("line 6 (no line end)"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("kept the 4 settings"), std::string::npos) << warnings[0];
    ASSERT_EQ(AsideFiles(file_).size(), 1u);
    // The store is dirty after such a load, so the four kept settings go back to disk without any
    // setter being called.
    ASSERT_TRUE(store.Save());
    PreferenceStore next(file_);
    next.Load();
    expectSettings(next);
  }
}

// Known keys have a range, and there are two answers to a value outside it. Play time counts are
// moved to the nearer end, so 2147483600 becomes 90000 and -5 becomes 0; the others are dropped
// and the reader falls back to its default. Both count as damage: one warning, and the original
// file set aside.
TEST_F(PrefsFileTest, EveryNumberIsCheckedAgainstTheRangeOfItsKey) {
  struct Row {
    const char* line;
    std::optional<int> read;  // nullopt: dropped, so the reader gets its default
  };
  const std::vector<Row> rows = {
      {"i\tPlayTimeUsed\t2147483600", 90000},  // a count towards a limit is held at its end
      {"i\tPlayTimeUsed\t99999999999999999999999", 90000},
      {"i\tPlayTimeUsed\t-5", 0},
      {"i\tPlayTimeGranted\t-2147483648", 0},
      {"i\tPlayTimeLimit\t100000", 1440},
      {"i\tLocaleIDKey\t13", std::nullopt},  // a switch or an index goes back to its default
      {"i\tSecondLocaleIDKey\t-2", std::nullopt},
      {"i\tKioskMode\t2", std::nullopt},
      {"i\tEffectsVolume\t-1", std::nullopt},
      {"i\tscore-4\t-7", std::nullopt},
      {"i\tNumRemainShakes\t40", std::nullopt},
      {"f\tAspectRatio\tnan", std::nullopt},
      {"f\tAspectRatio\tinf", std::nullopt},
      {"f\tAspectRatio\t0", std::nullopt},
  };
  for (size_t n = 0; n < rows.size(); ++n) {
    const Row& row = rows[n];
    SCOPED_TRACE(row.line);
    const fs::path folder = dir_ / std::to_string(n);
    const fs::path file = folder / "prefs.txt";
    fs::create_directory(folder);
    const std::string line = row.line;
    // The key starts after the type letter and a tab, at index 2, and runs to the next tab. For
    // "i\tKioskMode\t2" that tab is at 11, so 9 characters are taken.
    const std::string key = line.substr(2, line.find('\t', 2) - 2);
    // The extra line after the bad one shows that loading goes on past a value outside its range.
    const std::string bytes = "kinnoli-prefs 1\n" + line + "\ni\tzz-kept\t7\n";
    WriteBytes(file, bytes);
    Trace::Clear();
    PreferenceStore store(file);
    store.Load();
    EXPECT_EQ(store.GetInt("zz-kept"), 7);
    if (row.read) {
      // No row expects -99, so a dropped key cannot pass for one that was moved to the end of its
      // range.
      EXPECT_EQ(store.GetInt(key, -99), *row.read);
    } else {
      EXPECT_FALSE(store.HasKey(key));
    }
    const auto warnings = LogTexts("warning");
    ASSERT_EQ(warnings.size(), 1u);
    const std::string note = "line 2 (\"" + key + "\" " + line.substr(line.rfind('\t') + 1) + " is outside";
    EXPECT_NE(warnings[0].find(note), std::string::npos) << warnings[0];
    const auto aside = AsideFiles(file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), bytes);
  }

  // The ends of each range are in it, and keys the game does not know keep any int or float.
  WriteBytes(file_, "kinnoli-prefs 1\ni\tPlayTimeUsed\t90000\ni\tLocaleIDKey\t12\ni\tSecondLocaleIDKey\t-1\n"
                    "i\tscore-11\t2147483647\nf\tAspectRatio\t1.7777778\ni\tstars\t-2147483648\nf\tspeed\tinf\n");
  Trace::Clear();
  PreferenceStore store(file_);
  store.Load();
  // Infinity is accepted for "speed", which has no range, although the same value was dropped for
  // AspectRatio above. A value exactly on an end, such as 90000, is no reason for a warning.
  EXPECT_TRUE(LogTexts("warning").empty());
  EXPECT_TRUE(AsideFiles(file_).empty());
  EXPECT_EQ(store.GetInt("PlayTimeUsed"), 90000);
  EXPECT_EQ(store.GetInt("SecondLocaleIDKey"), -1);
  EXPECT_EQ(store.GetInt("score-11"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetInt("stars"), std::numeric_limits<int>::min());
  EXPECT_TRUE(std::isinf(store.GetFloat("speed")));
}

TEST_F(PrefsFileTest, UnreadableFileIsSetAside) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads it anyway";
  WriteGoodFile(file_);
  // Takes away reading the file but not renaming it, since a rename needs rights on the folder
  // only. So the file can still be set aside and the path is free for a new save.
  fs::permissions(file_, fs::perms::none);
  PreferenceStore store(file_);
  store.Load();
  const auto aside = AsideFiles(file_);
  ASSERT_EQ(aside.size(), 1u);
  const auto warnings = LogTexts("warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("unreadable"), std::string::npos) << warnings[0];
  store.SetInt("fresh", 1);
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(fs::is_regular_file(file_));
}

// Where a regular file was expected there is something else. Load() has to find that out without
// opening it, as a plain open of a FIFO for reading blocks until a writer comes and would hang the
// test.
TEST_F(PrefsFileTest, SomethingOtherThanAFileInItsPlaceIsNeitherReadNorMoved) {
  struct Row {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const std::vector<Row> rows = {
      {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
      {"folder",
       [](const fs::path& f) {
         fs::create_directory(f);
         WriteBytes(f / "inside", "keep me");
       }},
      {"link to a FIFO",
       [](const fs::path& f) {
         ASSERT_EQ(::mkfifo((f.string() + "-fifo").c_str(), 0644), 0);
         fs::create_symlink(f.string() + "-fifo", f);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path folder = dir_ / row.name;
    const fs::path file = folder / "prefs.txt";
    fs::create_directory(folder);
    row.make(file);
    // symlink_status does not follow links, so for the last row the kind is "link". Replacing the
    // link by a file would show up below even though its target is untouched.
    const auto kind = fs::symlink_status(file).type();
    Trace::Clear();

    PreferenceStore store(file);
    store.Load();
    const auto warnings = LogTexts("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("not a file"), std::string::npos) << warnings[0];
    EXPECT_TRUE(AsideFiles(file).empty());
    store.SetInt("fresh", 1);
    // The change is refused although the store is dirty, and it is not logged as an error because
    // the warning at load already told of it.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(fs::symlink_status(file).type(), kind) << "it was replaced";
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    EXPECT_TRUE(LogTexts("error").empty()) << "told once, at load";
  }
  EXPECT_EQ(ReadBytes(dir_ / "folder" / "prefs.txt" / "inside"), "keep me");
}

TEST_F(PrefsFileTest, SetAsideNeverReplacesAnEarlierOne) {
  // Take every name the next few seconds could produce, so Load must fall back to a "-N" suffix.
  std::vector<fs::path> taken;
  const std::time_t now = std::time(nullptr);
  // Ten seconds of names leave time for Load() to run after the clock was read. The stamps are in
  // UTC, like the ones Load() makes; local time would give names that do not collide.
  for (std::time_t t = now; t < now + 10; ++t) {
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    taken.push_back(file_.string() + ".corrupt-" + stamp);
    WriteBytes(taken.back(), "earlier");
  }
  WriteBytes(file_, "not prefs\n");
  PreferenceStore store(file_);
  store.Load();
  for (const auto& path : taken) EXPECT_EQ(ReadBytes(path), "earlier") << path;
  const auto aside = AsideFiles(file_);
  // The ten names taken here plus one new file. That one carries "-1", the first number tried
  // after the plain name.
  ASSERT_EQ(aside.size(), taken.size() + 1);
  for (const auto& path : aside) {
    if (std::find(taken.begin(), taken.end(), path) != taken.end()) continue;
    EXPECT_TRUE(std::regex_match(path.filename().string(), std::regex(R"(prefs\.txt\.corrupt-\d{8}-\d{6}-1)")))
        << path;
    EXPECT_EQ(ReadBytes(path), "not prefs\n");
  }
}

TEST_F(PrefsFileTest, CorruptFileThatCannotBeMovedIsNeverOverwritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  const std::string junk = "kinnoli-prefs 1\nzzz\n";
  WriteBytes(file_, junk);
  // Read and execute rights let the store find and read the file, but without write rights on the
  // folder nothing in it can be renamed or created.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  PreferenceStore store(file_);
  store.Load();
  EXPECT_FALSE(LogTexts("error").empty());
  store.SetInt("fresh", 1);
  // While the damaged file is still in its place, saving would destroy the only copy, so Save()
  // fails and the new value stays in memory.
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadBytes(file_), junk);

  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_TRUE(store.Save());  // retries setting it aside first
  const auto aside = AsideFiles(file_);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), junk);
}

TEST_F(PrefsFileTest, FailedSaveKeepsValuesAndOldFile) {
  // block makes the next save fail and unblock takes the obstacle away again. hasOldFile says
  // whether a good save comes first, whose bytes must then survive the failures.
  struct Row {
    const char* name;
    bool hasOldFile;
    bool needsNonRoot;
    std::function<void(const fs::path& file)> block;
    std::function<void(const fs::path& file)> unblock;
  };
  // In the first row the folder must not exist yet, because block puts a file at its path; so it
  // has no old file. The temp folder contains another folder, so it cannot simply be removed as an
  // empty one.
  const std::vector<Row> rows = {
      {"folder path is a file", false, false,
       [](const fs::path& f) { WriteBytes(f.parent_path(), "a file"); },
       [](const fs::path& f) { fs::remove(f.parent_path()); }},
      {"temp name taken by a folder", true, false,
       [](const fs::path& f) { fs::create_directories(f.string() + ".tmp/x"); },
       [](const fs::path& f) { fs::remove_all(f.string() + ".tmp"); }},
      {"read-only folder", true, true,
       [](const fs::path& f) { fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec); },
       [](const fs::path& f) { fs::permissions(f.parent_path(), fs::perms::owner_all); }},
  };
  // Saving at once, and through the writer's thread: a failure there is told by Report and makes the
  // store dirty again.
  for (const bool background : {false, true}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (background ? ", through the writer" : ", at once"));
      if (row.needsNonRoot && ::geteuid() == 0) continue;  // root writes anyway
      const fs::path file = dir_ / (std::string(row.name) + (background ? "-bg" : "")) / "prefs.txt";
      // Declared before the store, so it is destroyed after it; the store has been given its
      // address.
      DiskWriter writer;
      PreferenceStore store(file);
      if (background) store.UseWriter(&writer);
      // With a writer, a true result from Save() only means the job was handed over. Wait() lets
      // the thread finish and Report() brings the outcome back to the store, so Dirty() is
      // meaningful only after both. When saving at once the writer has no jobs and the two calls
      // change nothing.
      auto save = [&] {
        const bool queued = store.Save();
        writer.Wait();
        writer.Report();
        return queued && !store.Dirty();
      };
      store.Load();
      store.SetInt("stars", 1);
      std::string oldBytes;
      if (row.hasOldFile) {
        ASSERT_TRUE(save());
        oldBytes = ReadBytes(file);
      }
      store.SetInt("stars", 2);
      store.SetString("name", "Mia");
      // Drops events from the first good save, so the error counts below cover only the blocked
      // ones.
      Trace::Clear();
      row.block(file);

      EXPECT_FALSE(save());
      EXPECT_EQ(LogTexts("error").size(), 1u);
      EXPECT_TRUE(store.Dirty());
      EXPECT_EQ(store.GetInt("stars"), 2);
      EXPECT_EQ(store.GetString("name"), "Mia");
      if (row.hasOldFile) {
        EXPECT_EQ(ReadBytes(file), oldBytes);
      }
      EXPECT_FALSE(save());
      EXPECT_EQ(LogTexts("error").size(), 1u) << "a repeated failure is told once";

      row.unblock(file);
      // No setter is called between the failures and this save. The values written are the ones
      // the store kept in memory and still held as dirty.
      ASSERT_TRUE(save());
      PreferenceStore reader(file);
      reader.Load();
      EXPECT_EQ(reader.GetInt("stars"), 2);
      EXPECT_EQ(reader.GetString("name"), "Mia");
    }
  }
}

// The real file changes only by the final rename, so a save that was killed leaves the old file
// whole. Load() ignores the ".tmp" file, and the next save writes over it and renames it away.
TEST_F(PrefsFileTest, LeftoverTempFileFromKilledSaveIsHarmless) {
  WriteGoodFile(file_);
  const std::string good = ReadBytes(file_);
  WriteBytes(file_.string() + ".tmp", "kinnoli-prefs 1\ni\tsta");  // killed halfway through writing

  PreferenceStore store(file_);
  store.Load();
  EXPECT_EQ(store.GetInt("stars"), 12);
  EXPECT_EQ(store.GetString("name"), "Mia");
  EXPECT_TRUE(LogTexts("warning").empty());
  EXPECT_TRUE(AsideFiles(file_).empty());
  EXPECT_EQ(ReadBytes(file_), good);

  store.SetInt("stars", 13);
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(fs::exists(file_.string() + ".tmp"));
  PreferenceStore reader(file_);
  reader.Load();
  EXPECT_EQ(reader.GetInt("stars"), 13);
  EXPECT_EQ(reader.GetString("name"), "Mia");
}

TEST_F(PrefsFileTest, StoreThatNeverReadTheFileDoesNotReplaceIt) {
  WriteGoodFile(file_);
  const std::string good = ReadBytes(file_);
  PreferenceStore store(file_);  // Load() forgotten
  // This makes the store dirty, so the refusal below comes from the file never having been read
  // and not from there being nothing to write. Otherwise this one key would replace the whole
  // file.
  store.SetInt("stars", 0);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadBytes(file_), good);
}

// Too few descriptors says nothing about the file itself, so unlike a file without read rights it
// is not set aside. The store then refuses to save until a later Load() succeeds.
TEST_F(PrefsFileTest, OutOfDescriptorsAtLoadLeavesTheFileAlone) {
  WriteGoodFile(file_);
  const std::string good = ReadBytes(file_);
  PreferenceStore store(file_);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  // Lowers only the soft limit, which can be raised again up to the hard one. With 64 the loop
  // below runs out after a few dozen copies.
  low.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> hogs;
  // Copies descriptor 0 until dup fails, so the next open in this process fails too. Only Load()
  // may run before they are closed: the checks after it list folders and read files, which need
  // descriptors of their own.
  for (int fd; (fd = ::dup(0)) >= 0;) hogs.push_back(fd);
  store.Load();
  for (int fd : hogs) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &saved);

  EXPECT_FALSE(store.HasKey("stars"));
  EXPECT_FALSE(LogTexts("error").empty());
  EXPECT_TRUE(AsideFiles(file_).empty());
  store.SetInt("stars", 0);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadBytes(file_), good);
  // Loading again with descriptors free reads the file and replaces the 0 set in between, so the
  // result is 12.
  store.Load();
  EXPECT_EQ(store.GetInt("stars"), 12);
}

TEST_F(PrefsFileTest, StaticAccessUsesTheChosenStore) {
  // A store without a path lives in memory only; its Save() has nothing to write and counts as a
  // success.
  PreferenceStore memory;
  memory.SetInt("a", 1);
  EXPECT_TRUE(memory.Save());
  EXPECT_TRUE(memory.File().empty());

  // A null pointer selects the built-in store. It is separate from any store passed in, so "where"
  // is not visible once the file's store is chosen, and is there again after switching back.
  Prefs::Use(nullptr);
  Prefs::SetString("where", "built-in");
  PreferenceStore store(file_);
  store.Load();
  Prefs::Use(&store);
  EXPECT_FALSE(Prefs::HasKey("where"));
  Prefs::SetInt("stars", 4);
  Prefs::SetFloat("volume", 0.5f);
  Prefs::SetString("name", "Ole");
  Prefs::DeleteKey("name");
  Prefs::Save();
  EXPECT_EQ(&Prefs::Store(), &store);

  PreferenceStore reader(file_);
  reader.Load();
  EXPECT_EQ(reader.GetInt("stars"), 4);
  EXPECT_EQ(reader.GetFloat("volume"), 0.5f);
  EXPECT_FALSE(reader.HasKey("name"));

  // Also has to happen before the test ends, because Prefs would otherwise go on pointing at a
  // local store that no longer exists.
  Prefs::Use(nullptr);
  EXPECT_EQ(Prefs::GetString("where"), "built-in");
  EXPECT_EQ(Prefs::GetInt("stars", -1), -1);
  // The built-in store outlives this test, so the key put into it is removed for the tests that
  // follow.
  Prefs::Store().DeleteAll();
}

}  // namespace
}  // namespace Kinnoli
