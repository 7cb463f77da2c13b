// SPDX-License-Identifier: GPL-3.0-or-later
// The headless runner: the real binary's exit codes, trace and dumps, and the script player and
// autoplayer run in-process on small hand-built scenes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "backends/headless/runner.h"
#include "platform/core/engine.h"
#include "platform/media/hint.h"
#include "platform/core/input.h"
#include "platform/core/render.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/ui.h"
#include "platform/core/utf8.h"
#include "platform/core/context.h"
#include "platform/services/profiles.h"
#include "platform/services/device.h"

namespace Kinnoli::Headless {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- trace reading

// Just enough of a JSON reader to prove each trace line is one well-formed object; yields the
// top-level members as raw JSON text.
class JsonLine {
 public:
  // Succeeds when the text is one object with at most spaces or tabs around it. Anything left
  // after the closing brace gives nullopt, so two objects on one line are refused as well.
  static std::optional<std::map<std::string, std::string>> Parse(std::string_view text) {
    JsonLine p{text};
    std::map<std::string, std::string> members;
    p.Space();
    if (!p.Object(&members)) return std::nullopt;
    p.Space();
    if (p.i_ != text.size()) return std::nullopt;
    return members;
  }

 private:
  // Keeps a view, not a copy, so the text must outlive the reader. Parse() meets this because its
  // reader is gone before it returns, and the members it hands back are strings of their own.
  explicit JsonLine(std::string_view s) : s_(s) {}
  // Skips blanks first, then moves on when the character matches. On a mismatch the blanks stay
  // consumed but the character does not, which lets Value() and Object() try an optional comma or
  // closing bracket and go on.
  bool Eat(char c) {
    Space();
    if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
    return false;
  }
  void Space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  // Checks escapes but does not decode them: of an escape, the last character alone goes into the
  // result. That is enough here, as the result serves as a member name, while values are kept as
  // raw text by Object().
  bool String(std::string* out) {
    if (!Eat('"')) return false;
    std::string v;
    while (i_ < s_.size() && s_[i_] != '"') {
      // JSON allows no raw control characters inside a string, so a tab or escape byte that the
      // trace writer failed to escape is caught here.
      if (static_cast<unsigned char>(s_[i_]) < 0x20) return false;
      if (s_[i_] == '\\') {
        if (++i_ >= s_.size()) return false;
        if (s_[i_] == 'u') {
          // At this point i_ stands on the u and the four hex digits are at i_ + 1 to i_ + 4, so
          // i_ + 4 must still be a valid index.
          if (i_ + 4 >= s_.size()) return false;
          for (int k = 1; k <= 4; ++k)
            if (!std::isxdigit(static_cast<unsigned char>(s_[i_ + static_cast<size_t>(k)]))) return false;
          i_ += 4;
        } else if (std::string_view("\"\\/bfnrt").find(s_[i_]) == std::string_view::npos) {
          return false;
        }
      }
      v.push_back(s_[i_++]);
    }
    // Running off the end means that the closing quote was missing.
    if (i_ >= s_.size()) return false;
    ++i_;
    if (out) *out = v;
    return true;
  }
  // Follows the JSON shape: optional minus, digits, optional fraction, optional exponent. Each
  // part that is begun needs at least one digit, so "-", "1." and "2e+" all fail while "-1.5e3"
  // passes.
  bool Number() {
    size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    size_t digits = i_;
    while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
    if (i_ == digits) return false;
    if (i_ < s_.size() && s_[i_] == '.') {
      size_t frac = ++i_;
      while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
      if (i_ == frac) return false;
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      size_t exp = i_;
      while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
      if (i_ == exp) return false;
    }
    return i_ > start;
  }
  // Moves i_ just past one value of any kind, calling itself for array elements and going through
  // Object() for nested objects. Nested objects get nullptr, so they are checked without their
  // members being collected.
  bool Value() {
    Space();
    if (i_ >= s_.size()) return false;
    char c = s_[i_];
    if (c == '{') return Object(nullptr);
    if (c == '[') {
      ++i_;
      // The empty array is taken here, since the loop below demands a value before it looks for a
      // comma or the end. For the same reason "[1,]" fails.
      if (Eat(']')) return true;
      do {
        if (!Value()) return false;
      } while (Eat(','));
      return Eat(']');
    }
    if (c == '"') return String(nullptr);
    // A longer word such as "trueish" matches its first four letters here, and then fails in the
    // caller, which finds no comma or closing bracket next.
    for (std::string_view word : {"true", "false", "null"})
      if (s_.substr(i_, word.size()) == word) return i_ += word.size(), true;
    return Number();
  }
  // With a map, stores each value's raw text under its key; with nullptr, only checks the syntax.
  // A key that comes twice keeps its last value.
  bool Object(std::map<std::string, std::string>* members) {
    if (!Eat('{')) return false;
    if (Eat('}')) return true;
    do {
      std::string key;
      Space();
      if (!String(&key) || !Eat(':')) return false;
      Space();
      // Blanks are skipped before the start is noted, so the raw text begins at the value itself:
      // from {"t": 1.5} the member t is "1.5". ReadTrace() looks at the first character to tell
      // strings from numbers and depends on this.
      size_t start = i_;
      if (!Value()) return false;
      if (members) (*members)[key] = std::string(s_.substr(start, i_ - start));
    } while (Eat(','));
    return Eat('}');
  }

  std::string_view s_;
  size_t i_ = 0;
};

// One trace record, with the two members that ReadTrace() demands pulled out and the rest left as
// raw JSON.
struct Line {
  double t = 0;
  std::string kind;
  std::map<std::string, std::string> members;
  /// A member's text with the quotes of a plain string removed.
  std::string Text(const std::string& key) const {
    // A missing key reads as an empty string, so tests can compare members that a kind of line
    // does not have. Escapes stay as written: a quote inside the text is still a backslash and a
    // quote, which is why some expectations below contain both.
    auto it = members.find(key);
    if (it == members.end()) return "";
    const std::string& v = it->second;
    return v.size() >= 2 && v.front() == '"' ? v.substr(1, v.size() - 2) : v;
  }
};

/// Reads a trace file, failing the test on any line that is not an object with a numeric "t" and a string "kind".
std::vector<Line> ReadTrace(const fs::path& file) {
  std::vector<Line> out;
  std::ifstream in(file);
  // A missing file fails the test but does not stop it; the result is then empty, so callers check
  // for that before they use back().
  EXPECT_TRUE(in) << "no trace at " << file;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    auto members = JsonLine::Parse(text);
    if (!members) {
      // A failure is recorded and reading goes on, so one run reports all the bad lines. The bad
      // line is left out of the result.
      ADD_FAILURE() << "trace line " << number << " is not a JSON object: " << text;
      continue;
    }
    Line l;
    l.members = *members;
    auto t = members->find("t");
    auto kind = members->find("kind");
    if (t == members->end() || kind == members->end() || kind->second.front() != '"' ||
        !JsonLine::Parse("{\"n\":" + t->second + "}") || t->second.front() == '"') {
      ADD_FAILURE() << "trace line " << number << " lacks a numeric t or a string kind: " << text;
      continue;
    }
    l.t = std::stod(t->second);
    l.kind = l.Text("kind");
    out.push_back(std::move(l));
  }
  return out;
}

/// "autoplay: ..." info lines, in order.
std::vector<Line> Actions(const std::vector<Line>& trace) {
  std::vector<Line> out;
  // Searching backwards from position 0 can match at the very start alone, which makes rfind a
  // prefix test.
  for (const Line& l : trace)
    if (l.kind == "log" && l.Text("text").rfind("autoplay: ", 0) == 0) out.push_back(l);
  return out;
}

// Gives each test a folder of its own, made before it and removed after it. Scripts, traces and
// the data folder all go under dir.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id together keep tests that run side by side apart. Characters
    // other than letters and digits become dashes, so the name needs no care in paths or shell
    // words.
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    dir = fs::temp_directory_path() / ("kinnoli-runner-" + name + "-" + std::to_string(::getpid()));
    // A process id can come round again, so leftovers of an earlier run that was cut short are
    // cleared before the folder is made.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // With an error code remove_all reports trouble instead of throwing, so a failed clean-up does
    // not break the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path Write(const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is handed to a run. A name may include a subfolder, as long as that folder
    // exists already.
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  fs::path dir;
};

// ---------------------------------------------------------------- the binary

struct Outcome {
  // Stays -1 unless a real exit status replaces it, so it cannot be mistaken for one of the
  // binary's own codes.
  int status = -1;
  std::string out, err;
};

// Makes a path one shell word, blanks included. The path must not hold a single quote itself.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs the real binary through the shell and waits for it. For a copy that must keep running while
// the test goes on, use Running.
class BinaryTest : public TempDir {
 protected:
  /// Runs kinnoli with `args` (shell words) in its own data folder (dir/data unless `data` is given).
  Outcome Kinnoli(const std::string& args, const fs::path& data = {}) {
    // Each call writes over these two files, so the texts are copied into the Outcome before the
    // next run.
    const fs::path out = dir / "stdout", err = dir / "stderr";
    const std::string command = Quote(KINNOLI_BIN_PATH) + " " + args + " --data-dir " +
                                Quote(data.empty() ? dir / "data" : data) +
                                " >" + Quote(out) + " 2>" + Quote(err) + " </dev/null";
    // system() returns a wait status, not an exit code; the macros take it apart, and an end other
    // than a normal exit becomes -1.
    const int raw = std::system(command.c_str());
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::stringstream so, se;
    // Streaming an empty file sets the fail bit of the string stream, which does no harm: str()
    // still gives the empty text.
    so << std::ifstream(out).rdbuf();
    se << std::ifstream(err).rdbuf();
    o.out = so.str();
    o.err = se.str();
    return o;
  }
};

// The message, and one line pointing to --help: not a page of usage that scrolls the message away.
TEST_F(BinaryTest, ABadCommandLineSaysWhatIsWrongAndPointsToHelp) {
  const std::string seeHelp = "Run \"kinnoli --help\" for the options.\n";
  // Kinnoli() puts --data-dir after these words, so in the third case too --until is followed by
  // another option and not by the end of the line. An option must not be swallowed as the missing
  // value.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--headless --frobnicate", "kinnoli: unknown option \"--frobnicate\"\n" + seeHelp},
      {"--headless --until --seed 3", "kinnoli: --until has no value (expected T)\n" + seeHelp},
      {"--headless --seed 3 --until", "kinnoli: --until has no value (expected T)\n" + seeHelp},
      {"--kiosk --no-kiosk", "kinnoli: --kiosk and --no-kiosk contradict each other\n" + seeHelp},
      // Checked against the menu before the run: an entry it lacks would leave autoplay idle for ever.
      {"--headless --autoplay PlayDuckBoot",
       "kinnoli: --autoplay: \"PlayDuckBoot\" is not a built menu entry (kinnoli --list-entries prints them)\n"},
  };
  for (const auto& [args, err] : cases) {
    SCOPED_TRACE(args);
    Outcome o = Kinnoli(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, err);
    EXPECT_EQ(o.out, "");
    // No saved preferences shows that the run was refused before the game started.
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.txt"));
  }
}

// regex_match has to cover the whole output, so an extra line or a missing newline fails as well
// as a wrong number.
TEST_F(BinaryTest, VersionIsTheBuildsOwn) {
  Outcome o = Kinnoli("--version");
  EXPECT_EQ(o.status, 0);
  EXPECT_TRUE(std::regex_match(o.out, std::regex("kinnoli [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << o.out;
}

// /dev/full is the Linux device that opens normally and refuses each write with "No space left on
// device", so the error comes from writing and not from opening.
TEST_F(BinaryTest, ATraceThatCannotBeWrittenFailsTheRunAndSaysWhy) {
  Outcome o = Kinnoli("--headless --seed 1 --until 5 --trace /dev/full");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("kinnoli: cannot write trace /dev/full: No space left on device\n"), std::string::npos)
      << o.err;
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.txt")) << "the run itself went on and saved";
}

// --profile picks the child for one run, by name or number; the trace says who played, and the child's own
// folder takes the run's saves. A name the folder does not have is refused before anything starts.
TEST_F(BinaryTest, ProfileChoosesTheChildOfOneRunAndTheTraceNamesIt) {
  {
    RunContext context;  // the folder as the parents' corner leaves it: a second child, named
    Profiles made(dir / "data", nullptr);
    std::string why;
    ASSERT_TRUE(made.Open(why)) << why;
    ASSERT_TRUE(made.Choose(1));
    ASSERT_EQ(made.Add(3, "Ana"), 2);
  }
  Outcome bad = Kinnoli("--headless --until 1 --profile Bob");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "kinnoli: --profile: no child \"Bob\" in " + (dir / "data").string() + " (children: 1 2 \"Ana\")\n");

  for (const char* given : {"ana", "2"}) {
    SCOPED_TRACE(given);
    fs::remove(dir / "data" / "children" / "2" / "prefs.txt");
    const fs::path trace = dir / "t.jsonl";
    Outcome o = Kinnoli(std::string("--headless --seed 1 --until 3 --profile ") + given + " --trace " + Quote(trace));
    ASSERT_EQ(o.status, 0) << o.err;
    int named = 0;
    for (const Line& l : ReadTrace(trace))
      if (l.kind == "child") {
        ++named;
        EXPECT_EQ(l.Text("name"), "Ana");
        EXPECT_EQ(l.Text("id"), "2");
      }
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(fs::exists(dir / "data" / "children" / "2" / "prefs.txt"));
  }

  // Without --profile two children start at the chooser; autoplay taps a picture and plays on.
  const fs::path trace = dir / "auto.jsonl";
  Outcome o = Kinnoli("--headless --seed 1 --until 12 --autoplay PlayDuckBoat --trace " + Quote(trace));
  ASSERT_EQ(o.status, 0) << o.err;
  bool chose = false, played = false;
  for (const Line& l : ReadTrace(trace)) {
    chose = chose || l.kind == "child";
    played = played || (chose && l.Text("text").starts_with("autoplay: menu PlayDuckBoat"));
  }
  EXPECT_TRUE(chose);
  EXPECT_TRUE(played);
}

// Names come from a script as typed: bad bytes, control characters, any length. The trace stays strict
// UTF-8 JSON and stderr gets no raw control bytes.
TEST_F(BinaryTest, NamesFromAScriptReachTheTraceAsCleanText) {
  // Longer than the 200 characters that a quoted name is cut to, as checked below.
  const std::string longName(300, 'x');
  const fs::path script =
      Write("s.txt", std::string("at 1 tap \"bad\xff\xc3(\x01\x1b[31m") + "\"\nat 1.5 tap " + longName + "\n");
  const fs::path trace = dir / "t.jsonl";
  // Both script lines name objects that do not exist, so each name comes back inside a "no active
  // object" warning, in the trace and on stderr. The run still ends with status 0.
  Outcome o = Kinnoli("--headless --seed 1 --until 2 --trace " + Quote(trace) + " --script " + Quote(script));
  ASSERT_EQ(o.status, 0) << o.err;
  std::stringstream bytes;
  bytes << std::ifstream(trace, std::ios::binary).rdbuf();
  // Repairing leaves valid text as it is, so equality before and after proves that the whole file
  // is UTF-8.
  EXPECT_EQ(Utf8::Repaired(bytes.str()), bytes.str()) << "the trace is not UTF-8";
  bool badName = false, cutName = false;
  for (const Line& l : ReadTrace(trace)) {
    const std::string text = l.Text("text");
    // The byte ff cannot occur in UTF-8 and c3 needs a continuation byte that "(" is not, so each
    // turns into one replacement character. Control bytes are spelled out as \x01 and \x1b, and
    // JSON doubles those backslashes, hence the four in this literal.
    if (text.find("no active object \\\"bad\xef\xbf\xbd\xef\xbf\xbd(\\\\x01\\\\x1b[31m\\\"") != std::string::npos)
      badName = true;
    // Of the 300 letters, 200 are kept and an ellipsis marks the cut.
    if (text.find("no active object \\\"" + std::string(200, 'x') + "…\\\"") != std::string::npos) cutName = true;
  }
  EXPECT_TRUE(badName) << bytes.str();
  EXPECT_TRUE(cutName) << bytes.str();
  // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
  // comparison, although they are ordinary parts of UTF-8 text.
  for (char c : o.err) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << o.err;
}

// The first line of the script is valid, yet it must not be played: the script is checked as a
// whole before the trace file is even created.
TEST_F(BinaryTest, ABadScriptLineIsNamedAndNothingRuns) {
  const fs::path script = Write("s.txt", "at 1 press 10 10\nat 2 wiggle\n");
  const fs::path trace = dir / "t.jsonl";
  Outcome o = Kinnoli("--headless --until 5 --trace " + Quote(trace) + " --script " + Quote(script));
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("kinnoli: script " + script.string() + ": line 2"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(trace)) << "the trace was started before the script was checked";
}

// Runs the script against the real scenes. A tap on an unknown object is a warning and not an
// error, so the status stays 0 and the later lines still play.
TEST_F(BinaryTest, AScriptedRunWritesAnOrderedTraceOfJsonObjects) {
  const fs::path script =
      Write("s.txt", "at 1 press 10 10\nat 1.1 release 10 10\nat 2 tap Nobody\nat 6.5 key back\nat 7 key back\n");
  const fs::path trace = dir / "t.jsonl";
  Outcome o = Kinnoli("--headless --seed 3 --until 8 --trace " + Quote(trace) + " --script " + Quote(script));
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("script line 3: no active object \"Nobody\""), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("kinnoli: seed"), std::string::npos) << "a given seed is not echoed";

  std::vector<Line> lines = ReadTrace(trace);
  ASSERT_FALSE(lines.empty());
  const Line* firstScene = nullptr;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The pointer stays valid because lines is not changed after this loop.
    if (!firstScene && lines[i].kind == "scene") firstScene = &lines[i];
    if (i > 0) {
      // Equal times are fine, as several records can come from one frame; going backwards is what
      // must not happen.
      EXPECT_GE(lines[i].t, lines[i - 1].t) << "t went back at line " << i + 1;
    }
  }
  ASSERT_NE(firstScene, nullptr);
  EXPECT_EQ(firstScene->Text("index"), "0");
  // Back in the menu quits: the run ends there, before --until.
  EXPECT_EQ(lines.back().kind, "quit");
  // The first back, at 6.5, does not end the run; the second, at 7, does, a full second before
  // --until.
  EXPECT_NEAR(lines.back().t, 7.0, 1e-3);
}

// Follows one level from end to end by its traces: the menu entry's event, a duck boat scene, the
// level's end, and the sticker written to the preferences.
TEST_F(BinaryTest, AutoplayFinishesADuckBoatLevelFromTheMenu) {
  const fs::path trace = dir / "t.jsonl";
  Outcome o = Kinnoli("--headless --autoplay PlayDuckBoat --seed 1 --until 120 --trace " + Quote(trace));
  ASSERT_EQ(o.status, 0) << o.err;
  bool entryEvent = false, levelEnd = false, stickers = false;
  std::vector<int> duckBoatScenes;  // build indices 2..11
  for (const Line& l : ReadTrace(trace)) {
    if (l.kind == "event" && l.Text("name") == "PlayDuckBoat") entryEvent = true;
    if (l.kind == "event" && l.Text("name") == "level_end") levelEnd = true;
    if (l.kind == "pref" && l.Text("key") == "UnlockedStickers") stickers = true;
    // std::stoi throws on an empty text, so this also relies on each scene line carrying an index.
    if (l.kind == "scene" && std::stoi(l.Text("index")) >= 2 && std::stoi(l.Text("index")) <= 11)
      duckBoatScenes.push_back(std::stoi(l.Text("index")));
  }
  EXPECT_TRUE(entryEvent);
  EXPECT_FALSE(duckBoatScenes.empty());
  EXPECT_TRUE(levelEnd);
  EXPECT_TRUE(stickers);
}

/// A running copy of the binary: started with its output in files, waited for with a time limit.
class Running {
 public:
  // Starts the binary with fork and exec and no shell between, so pid_ is the game itself and
  // Signal() reaches it directly.
  Running(const std::vector<std::string>& args, const fs::path& dir) : err_(dir / "running-stderr") {
    pid_ = fork();
    if (pid_ == 0) {
      // Runs in the child alone: the output is redirected before exec, and the new program
      // inherits it.
      if (!freopen(err_.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(126);
      // execv wants pointers to non-const char and a closing nullptr. The strings belong to args,
      // which lives until exec replaces the process.
      std::vector<char*> argv{const_cast<char*>(KINNOLI_BIN_PATH)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(KINNOLI_BIN_PATH, argv.data());
      // Reached when exec failed. _exit skips the exit handlers and buffered output inherited from
      // the test process, which must not run twice. 126 and 127 are the codes shells use for a
      // command that cannot be run or found.
      _exit(127);
    }
  }
  // Covers a test that returns early at a failed ASSERT: the copy is killed and then reaped, so
  // neither a running game nor a zombie is left. After a successful Exit() there is nothing to do.
  ~Running() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Reads the file afresh at each call, so it shows what has been written so far; before the child
  // has created the file the result is empty.
  std::string Err() const {
    std::stringstream s;
    s << std::ifstream(err_).rdbuf();
    return s.str();
  }
  /// Waits (up to 30 s of real time: the machine may be busy) until stderr holds `text`.
  bool WaitFor(const std::string& text) const {
    // The steady clock is not moved by changes of the system time, so the limit is real elapsed
    // time.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Err().find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  // To be called before Exit() succeeds: from then on pid_ is -1, which kill() takes to mean every
  // process it may signal.
  void Signal(int signo) const { kill(pid_, signo); }
  /// The exit status, or -1 when it did not exit on its own within 30 s (it is then killed).
  int Exit() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int raw = 0;
    // With WNOHANG waitpid returns 0 while the child is still running, which is what allows a time
    // limit. On giving up pid_ is kept, so the destructor can still kill the copy.
    while (waitpid(pid_, &raw, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > giveUp) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The process has been reaped and its id may be given to another, so the destructor must not
    // signal it.
    pid_ = -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

 private:
  fs::path err_;
  pid_t pid_ = -1;
};

// Two copies on one data folder would each save over the other's stickers and play time.
TEST_F(BinaryTest, ASecondCopyOnTheSameDataFolderIsTurnedAwayAndTheFirstStopsOnSigterm) {
  const fs::path data = dir / "data", trace = dir / "first.jsonl";
  // No --until and no seed: it runs until stopped, and names its seed once it holds the folder.
  Running first({"--headless", "--data-dir", data.string(), "--trace", trace.string()}, dir);
  ASSERT_TRUE(first.WaitFor("kinnoli: seed ")) << first.Err();

  Outcome second = Kinnoli("--headless --seed 1 --until 1");  // Kinnoli() runs on dir/data too
  EXPECT_EQ(second.status, 3) << second.err;
  EXPECT_EQ(second.err, "kinnoli: the game is already running on the data folder " + data.string() +
                            " (close it first, or pass another --data-dir)\n");
  Outcome elsewhere = Kinnoli("--headless --seed 1 --until 1", dir / "other");
  EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;

  first.Signal(SIGTERM);
  EXPECT_EQ(first.Exit(), 0) << first.Err();
  const std::vector<Line> lines = ReadTrace(trace);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back().kind, "quit");
  EXPECT_EQ(lines[lines.size() - 2].Text("text"), "stopping on SIGTERM; saving");
  std::stringstream prefs;
  prefs << std::ifstream(data / "children" / "1" / "prefs.txt").rdbuf();
  EXPECT_EQ(prefs.str().rfind("kinnoli-prefs 1\n", 0), 0u) << prefs.str();
  EXPECT_NE(prefs.str().find("\tPlayTimeDay\t"), std::string::npos) << prefs.str();
  // Gone, it holds nothing: the next copy starts.
  EXPECT_EQ(Kinnoli("--headless --seed 1 --until 1").status, 0);
}

TEST_F(BinaryTest, WhatCannotBePrintedIsAFailedRunThatSaysSo) {
  for (const std::string flag : {"--help", "--version", "--list-entries"}) {
    SCOPED_TRACE(flag);
    const fs::path err = dir / "stderr";
    const int raw =
        std::system((Quote(KINNOLI_BIN_PATH) + " " + flag + " >/dev/full 2>" + Quote(err) + " </dev/null").c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    std::stringstream text;
    text << std::ifstream(err).rdbuf();
    EXPECT_NE(text.str().find("kinnoli: cannot write the "), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("No space left on device"), std::string::npos) << text.str();
  }
}

// The event file is only where sent events are kept: without it the game still becomes ready, so the
// menu opens on time, the language is reported and the fruit game's tools are traced.
TEST_F(BinaryTest, AnEventFileTheFolderCannotTakeHoldsNoEventBack) {
  const fs::path data = dir / "data", trace = dir / "trace.jsonl";
  fs::create_directories(data / "analytics.jsonl");  // in the file's way, for root too
  Outcome o = Kinnoli("--headless --seed 1 --autoplay PlayWatermelon --until 40 --trace " + Quote(trace));
  EXPECT_EQ(o.status, 0) << o.err;
  std::vector<std::string> events;
  double menuAt = -1;
  for (const Line& l : ReadTrace(trace)) {
    if (l.kind == "event") events.push_back(l.Text("name"));
    if (l.kind == "scene" && l.Text("name") == "MainMenu" && menuAt < 0) menuAt = l.t;
    if (l.kind == "log") {
      EXPECT_NE(l.Text("level"), "error") << l.Text("text");
      EXPECT_EQ(l.Text("text").find("belum siap"), std::string::npos) << l.Text("text");
    }
  }
  EXPECT_GT(std::count(events.begin(), events.end(), "active_locale"), 0);
  EXPECT_GT(std::count(events.begin(), events.end(), "Click Bowl Shaker"), 0);
  EXPECT_LT(menuAt, 5) << "the start-up screen waited for the service";
  EXPECT_NE(o.err.find("events are traced but not stored"), std::string::npos) << o.err;
}

TEST_F(BinaryTest, AFolderTheGameMayNotWriteToIsToldInPlainWords) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anyway";
  const fs::path data = dir / "data";
  fs::create_directories(data);
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
  Outcome o = Kinnoli("--headless --seed 1 --until 6");
  fs::permissions(data, fs::perms::owner_all);
  EXPECT_EQ(o.status, 0) << o.err;
  // The lock's reason is the folder's, not that of the retry that found no lock file there.
  EXPECT_NE(o.err.find("cannot lock the data folder " + data.string() + " (Permission denied)"), std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("Progress cannot be saved in " + data.string() + " (Permission denied): the games play on"),
            std::string::npos)
      << o.err;
}

TEST_F(BinaryTest, NoKioskKeepsTheStoredKioskSwitchOffForOneRun) {
  struct Case {
    // closes tells whether the script's close request is expected to end the run.
    std::string flags;
    bool closes;
  };
  for (const Case& c : {Case{"", false}, Case{"--no-kiosk", true}}) {
    SCOPED_TRACE(c.flags);
    // Each case starts from the same stored switch and nothing else; otherwise the second would
    // find what the first run saved.
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    Write("data/prefs.txt", "kinnoli-prefs 1\ni\tKioskMode\t1\n");
    const fs::path script = Write("s.txt", "at 6 close\n"), trace = dir / "t.jsonl";
    Outcome o = Kinnoli("--headless --seed 1 --until 8 " + c.flags + " --trace " + Quote(trace) + " --script " +
                        Quote(script));
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<Line> lines = ReadTrace(trace);
    ASSERT_FALSE(lines.empty());
    // The close comes at 6 and --until is 8. A quit before 7 can therefore come from the close
    // alone, and a quit record at the end of the full run does not count.
    EXPECT_EQ(lines.back().kind == "quit" && lines.back().t < 7, c.closes);
  }
  std::stringstream prefs;
  prefs << std::ifstream(dir / "data" / "prefs.txt").rdbuf();
  // Read after the --no-kiosk run, so it proves that the flag did not reach the saved preferences.
  EXPECT_NE(prefs.str().find("i\tKioskMode\t1\n"), std::string::npos) << "the stored switch stays as it was";
}

// A child's year opens nothing; a grown-up's birth year opens the privacy page at the moment the gate logs
// its pass: the page installed with the assets, from disk, so it reads offline. This game has no ads, so
// there is no ads link to tap.
TEST_F(BinaryTest, TheLocalPrivacyPageWaitsForTheGrownUpsGate) {
  const fs::path script = Write("s.txt",
                                "at 5 tap LocaleDone\n"
                                "at 6 tap PrivacyButton\n"
                                "at 7 tap 2\nat 7.5 tap 0\nat 8 tap 2\nat 8.5 tap 0\nat 9 tap Confirm\n"  // a child's
                                "at 10 tap CallParentClose\n"
                                "at 13 tap 1\nat 13.5 tap 9\nat 14 tap 8\nat 14.5 tap 0\nat 15 tap Confirm\n");
  const fs::path trace = dir / "t.jsonl";
  Outcome o = Kinnoli("--headless --seed 2 --until 17 --trace " + Quote(trace) + " --script " + Quote(script));
  ASSERT_EQ(o.status, 0) << o.err;
  std::vector<std::pair<double, std::string>> pages;
  std::vector<double> passes;
  for (const Line& l : ReadTrace(trace)) {
    if (l.kind == "url") pages.emplace_back(l.t, l.Text("url"));
    if (l.kind == "log" && l.Text("text") == "You are True parent.") passes.push_back(l.t);
  }
  const fs::path page = fs::canonical(fs::path(KINNOLI_BIN_PATH).parent_path() / "assets" / "privacy.html");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].second, ::Kinnoli::App::FileUrl(page.string()));
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(pages[0].first, passes[0]);

  // The page needs nothing from a network, and tells what it should.
  std::stringstream html;
  html << std::ifstream(page).rdbuf();
  for (const char* reference : {"src=", "href=", "url(", "@import"})
    EXPECT_EQ(html.str().find(reference), std::string::npos) << "the page loads something: " << reference;
  for (const char* words : {"Nothing leaves the computer", "prefs.txt", "analytics.jsonl", "~/.local/share/kinnoli"})
    EXPECT_NE(html.str().find(words), std::string::npos) << words;
}

TEST_F(BinaryTest, DumpPrintsTheTreeOnceAndAnUnseededRunNamesItsSeed) {
  Outcome o = Kinnoli("--headless --until 3 --dump 2");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("Main Camera"), std::string::npos) << o.out;
  size_t headers = 0;
  // Counts the dump headers by searching on from one past the last hit. One --dump time must give
  // one tree.
  for (size_t at = o.out.find("# t="); at != std::string::npos; at = o.out.find("# t=", at + 1)) ++headers;
  EXPECT_EQ(headers, 1u) << o.out;
  EXPECT_NE(o.out.find("# t=2.0"), std::string::npos) << o.out;
  EXPECT_TRUE(std::regex_search(o.err, std::regex("kinnoli: seed [0-9]+\n"))) << o.err;
}

// ---------------------------------------------------------------- in-process runs on small scenes

/// What the scene objects saw; outlives the engine of a run.
struct Record {
  // Plain counters and lists, filled by the components and button listeners through pointers and
  // references, and read by the tests when the run is over.
  int goClicks = 0;
  std::vector<long long> padDowns, padUps;
  std::vector<Vec3> drops;  // piece positions at each release
  bool placed = false;
  std::map<std::string, int> menuClicks;
};

// Where the pointer is in the world now, through the main camera; the scene must therefore have
// one.
Vec3 PointerWorld() { return MainCamera()->ScreenToWorldPoint(Input::pointerPosition()); }

// Notes the frame numbers of press and release, so a test can tell how many frames a tap lasts.
class Pad : public Component {
 public:
  Record* rec = nullptr;
  void OnPress() override { rec->padDowns.push_back(Clock::frame()); }
  void OnRelease() override { rec->padUps.push_back(Clock::frame()); }
};

// Moves like the games' pieces: follows the pointer in OnFrame while held, judged on release.
class Piece : public Component {
 public:
  // Not owned, and to be set before the first event arrives, because the handlers use it
  // unchecked.
  Record* rec = nullptr;
  Ref<SceneObject> target;
  Vec3 home, grab;
  bool held = false;
  void OnBegin() override { home = transform().position(); }
  void OnPress() override {
    // Keeps the distance between finger and centre, so a piece gripped 0.3 off its centre does not
    // jump when the drag begins.
    grab = PointerWorld() - transform().position();
    held = true;
  }
  void OnFrame() override {
    // The piece moves here and not when the pointer moves, so a release that came before this ran
    // would be judged at the old place. A gesture player has to give the scene a frame at the end
    // point before it lets go.
    if (held) transform().SetPosition(PointerWorld() - grab);
  }
  void OnRelease() override {
    held = false;
    Vec3 p = transform().position();
    // Recorded before the piece snaps to the target or back home, so a test sees where it was
    // really dropped.
    rec->drops.push_back(p);
    Vec3 t = target->transform.position();
    // Distance in the plane, with z left out. The script below drops with an offset of 0.3 and
    // lands; anything beyond 0.5 goes home.
    if (std::hypot(p.x - t.x, p.y - t.y) <= 0.5f) {
      rec->placed = true;
      transform().SetPosition(t);
      // A placed piece can no longer be pressed, so it stays on its target.
      if (auto* col = Get<BoxCollider>()) col->enabled = false;
    } else {
      transform().SetPosition(home);
    }
  }
};

// A target that sails in for two seconds after it appears.
class Slide : public Component {
 public:
  double until = 0;
  void OnBegin() override { until = Clock::gameTime() + 2; }
  void OnFrame() override {
    // Adds one unit a second for two seconds, which takes the shadow from x = 1 to x = 3. The
    // small margin keeps rounding in the clock from allowing one frame's step too many.
    if (Clock::gameTime() < until - 1e-6) transform().localPosition.x += Clock::frameDelta();
  }
};

SceneObject& Object(const char* name, Vec3 at) {
  SceneObject& o = RunContext::Current().RunningEngine().CreateObject(name);
  o.transform.localPosition = at;
  return o;
}

void AddCamera() {
  SceneObject& cam = Object("Main Camera", {0, 0, -10});
  // The tag goes on before the camera component is added.
  cam.tag = "MainCamera";
  cam.Add<Camera>();
}

/// A drag piece and its moving target, an egg to tap once, and a pad that only counts presses.
void BuildPlayScene(Record& rec) {
  AddCamera();
  SceneObject& egg = Object("Egg", {0, 3});
  auto* button = egg.Add<Button>();
  // The listener and the done tests hold the record by reference, so it must outlive the engine;
  // as a member of the test fixture it does.
  button->AddListener([&rec] { ++rec.goClicks; });
  auto* eggHint = egg.Add<PlayHint>();
  eggHint->kind = PlayHint::Kind::Tap;
  eggHint->done = [&rec] { return rec.goClicks > 0; };

  SceneObject& pad = Object("Pad", {4, 3});
  pad.Add<BoxCollider>();
  pad.Add<Pad>()->rec = &rec;

  // Made before the duck, since both the piece and its hint refer to it. The hint tells the
  // autoplayer where to drag, the piece decides whether the drop counts.
  SceneObject& shadow = Object("Duck Shadow", {1, -1});
  shadow.Add<Slide>();
  SceneObject& duck = Object("Duck", {-5, -2});
  duck.Add<BoxCollider>();
  auto* piece = duck.Add<Piece>();
  piece->rec = &rec;
  piece->target = Ref<SceneObject>(&shadow);
  auto* hint = duck.Add<PlayHint>();
  hint->kind = PlayHint::Kind::Drag;
  hint->target = Ref<SceneObject>(&shadow);
  hint->done = [&rec] { return rec.placed; };
}

/// Menu entries A, B (not built yet) and C; "Play" loads the play scene.
void BuildMenuScene(Record& rec) {
  AddCamera();
  // The four entries stand at x = -4, -1.5, 1 and 3.5.
  float x = -4;
  for (const char* entry : {"A", "B", "C", "Play"}) {
    SceneObject& o = Object(entry, {x, 0});
    x += 2.5f;
    auto* b = o.Add<Button>();
    // Copied into the listener by value, because the click comes long after the loop has ended.
    std::string name = entry;
    b->AddListener([&rec, name] {
      ++rec.menuClicks[name];
      if (name == "Play") SceneLoader::Load(1);
    });
    auto* hint = o.Add<PlayHint>();
    hint->kind = PlayHint::Kind::MenuEntry;
    hint->entry = entry;
    // B has a working button all the same, so a press by the autoplayer would show up in its
    // presses.
    hint->built = name != "B";
  }
}

class InProcessTest : public TempDir {
 protected:
  /// Runs the menu (0) and play (1) scenes, or with `playFirst` the play scene as 0.
  int RunScenes(Options o, bool playFirst = false) {
    // The options came by value, so these changes do not reach the caller and one Options can
    // serve several runs.
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.tracePath = (dir / "t.jsonl").string();
    // Emptied before each run, so a test that runs several times sees the last run alone.
    rec = Record{};
    return Headless::Run(o, [this, playFirst](Engine& e) {
      // Scene 0 is where a run begins. With playFirst the two numbers are swapped, which puts the
      // play scene first and leaves the menu out of the way.
      e.RegisterScene({playFirst ? 1 : 0, "Menu", [this] { BuildMenuScene(rec); }});
      e.RegisterScene({playFirst ? 0 : 1, "Play", [this] { BuildPlayScene(rec); }});
    });
  }
  std::vector<Line> Trace() { return ReadTrace(dir / "t.jsonl"); }
  Record rec;
};

TEST_F(InProcessTest, ScriptGesturesReachTheirObjectsAndQuitEndsTheRun) {
  Options o;
  o.scriptPath = Write("s.txt",
                       "at 0.5 click Egg\n"
                       "at 1 tap Pad\n"
                       "at 2.5 drag Duck to \"Duck Shadow\" offset 0.3 0 over 0.5\n"
                       "at 3 tap Ghost\n"
                       "at 3.5 quit\n")
                     .string();
  ASSERT_EQ(RunScenes(o, /*playFirst=*/true), 0);  // no --until: only the quit ends it
  EXPECT_EQ(rec.goClicks, 1);
  ASSERT_EQ(rec.padDowns.size(), 1u);
  ASSERT_EQ(rec.padUps.size(), 1u);
  EXPECT_EQ(rec.padUps[0] - rec.padDowns[0], 3) << "a tap releases three frames after its press";
  // The drag ends at the target (x = 3 once it has sailed in) plus the offset, and the piece is there
  // when released: the game saw the pointer arrive while it was held.
  ASSERT_EQ(rec.drops.size(), 1u);
  // The target rests at 1 + 2 = 3 from second 2 on, before the drag starts at 2.5; with the offset
  // of 0.3 the drop is at 3.3, within the piece's 0.5.
  EXPECT_NEAR(rec.drops[0].x, 3.3, 1e-3);
  EXPECT_NEAR(rec.drops[0].y, -1, 1e-3);
  EXPECT_TRUE(rec.placed);

  std::vector<Line> trace = Trace();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back().kind, "quit");
  EXPECT_NEAR(trace.back().t, 3.5, 1e-3);
  // Script lines are counted from 1 and "tap Ghost" is the fourth. The warning must come once, not
  // once a frame.
  int ghostWarnings = 0;
  for (const Line& l : trace)
    if (l.kind == "log" && l.Text("text") == "script line 4: no active object \\\"Ghost\\\"") ++ghostWarnings;
  EXPECT_EQ(ghostWarnings, 1);
}

TEST_F(InProcessTest, AutoplayGoesThroughTheMenuThenTapsBeforeItDragsAStillTarget) {
  Options o;
  o.autoplay = true;
  o.autoplayEntry = "Play";
  o.seed = 7;
  o.until = 30;
  ASSERT_EQ(RunScenes(o), 0);
  std::vector<Line> trace = Trace();
  std::vector<Line> acts = Actions(trace);
  // At least the menu entry, the egg and one drag, so the indexing below is valid.
  ASSERT_GE(acts.size(), 3u);

  double playLoaded = -1;
  for (const Line& l : trace)
    if (l.kind == "scene" && l.Text("name") == "Play") playLoaded = l.t;
  ASSERT_GE(playLoaded, 0);

  EXPECT_EQ(acts[0].Text("text"), "autoplay: menu Play (click Play)");
  EXPECT_GE(acts[0].t, 1.0 - 1e-6);
  EXPECT_EQ(acts[1].Text("text"), "autoplay: click Egg");
  EXPECT_GE(acts[1].t, playLoaded + 1.0 - 1e-6);
  for (size_t i = 2; i < acts.size(); ++i) {
    // Just the beginning is compared, as an early drag may be a deliberate miss that ends
    // elsewhere.
    EXPECT_EQ(acts[i].Text("text").rfind("autoplay: drag Duck to ", 0), 0u) << acts[i].Text("text");
    // The target slides for 2 seconds after the scene loads, so 2.5 leaves half a second of
    // stillness. The tiny allowance is for rounding.
    EXPECT_GE(acts[i].t, playLoaded + 2.5 - 1e-6) << "dragged while the target was still moving";
  }
  // Two actions are never closer than 0.7 seconds, the pace of a child rather than of a machine.
  for (size_t i = 1; i < acts.size(); ++i) EXPECT_GE(acts[i].t - acts[i - 1].t, 0.7 - 1e-6);
  EXPECT_TRUE(rec.placed);
  // The drag onto the shadow must be the last action: once placed, the duck's hint is done and
  // nothing is left to play.
  EXPECT_EQ(acts.back().Text("text"), "autoplay: drag Duck to Duck Shadow") << "kept playing a finished piece";
  EXPECT_EQ(rec.menuClicks["Play"], 1);
}

TEST_F(InProcessTest, ASeededAutoplayRunRepeatsExactly) {
  Options o;
  o.autoplay = true;
  o.seed = 11;
  o.until = 12;
  ASSERT_EQ(RunScenes(o, /*playFirst=*/true), 0);
  std::stringstream first;
  // Copied before the second run writes to the same file. That run also starts on the data folder
  // the first one left, and must still give the same bytes.
  first << std::ifstream(dir / "t.jsonl").rdbuf();
  ASSERT_EQ(RunScenes(o, /*playFirst=*/true), 0);
  std::stringstream second;
  second << std::ifstream(dir / "t.jsonl").rdbuf();
  EXPECT_EQ(first.str(), second.str());
  // Two equal traces without any play in them would prove nothing.
  EXPECT_NE(first.str().find("autoplay: drag"), std::string::npos);
}

TEST_F(InProcessTest, SomeFirstTriesMissByAtLeastThreeUnitsInsideTheView) {
  int wrongFirst = 0;
  const int runs = 16;
  for (int seed = 1; seed <= runs; ++seed) {
    Options o;
    o.autoplay = true;
    o.seed = static_cast<std::uint64_t>(seed);
    o.until = 12;
    ASSERT_EQ(RunScenes(o, /*playFirst=*/true), 0);
    ASSERT_FALSE(rec.drops.empty()) << "seed " << seed;
    const Vec3 first = rec.drops[0];
    const float fromTarget = std::hypot(first.x - 3, first.y - -1);  // the shadow settles at (3, -1)
    // The piece accepts 0.5, so such a first drop was a proper try. The others have to be clear
    // misses, at least 3 units away and not merely near.
    if (fromTarget < 0.5f) continue;
    ++wrongFirst;
    EXPECT_GE(fromTarget, 3 - 1e-3) << "seed " << seed;
    // The camera shows 5 units up and down, and at 16:9 about 8.89 to each side, so a miss must
    // still end in view.
    EXPECT_LE(std::fabs(first.x), 5 * 16.0f / 9.0f) << "seed " << seed;
    EXPECT_LE(std::fabs(first.y), 5.0f) << "seed " << seed;
    EXPECT_TRUE(rec.placed) << "a miss is followed by a real try, seed " << seed;
  }
  // One chance in four per run: all or none of sixteen would mean the choice is not made.
  EXPECT_GT(wrongFirst, 0);
  // At one in four, sixteen runs without any miss have a chance of about 1 in 100 (0.75 to the
  // 16th). The seeds are fixed, so the outcome is the same each time.
  EXPECT_LT(wrongFirst, runs);
}

TEST_F(InProcessTest, MenuEntriesArePressedByNameOrInTurn) {
  struct Case {
    std::string entry;
    std::vector<std::string> firstPresses;  // in order
    bool gaveUp;
  };
  // Without a name the built entries are pressed in turn, which skips B. A name is pressed again
  // and again, as C does not leave the menu. An unknown name is an error.
  const std::vector<Case> cases{
      {"", {"A", "C", "Play"}, false},
      {"C", {"C", "C", "C"}, false},
      {"Zed", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("entry \"" + c.entry + "\"");
    Options o;
    o.autoplay = true;
    o.autoplayEntry = c.entry;
    o.seed = 5;
    o.until = 6;
    ASSERT_EQ(RunScenes(o), 0);
    std::vector<Line> trace = Trace();
    std::vector<std::string> presses;
    for (const Line& l : Actions(trace)) {
      std::string text = l.Text("text");
      // "autoplay: menu " is 15 characters long, so from "autoplay: menu Play (click Play)" this
      // takes the text from 15 up to the next blank: "Play".
      if (text.rfind("autoplay: menu ", 0) == 0) presses.push_back(text.substr(15, text.find(' ', 15) - 15));
    }
    // A run of 6 seconds may hold more presses than are listed, so the comparison covers the first
    // ones.
    if (presses.size() > c.firstPresses.size()) presses.resize(c.firstPresses.size());
    EXPECT_EQ(presses, c.firstPresses);
    int errors = 0;
    for (const Line& l : trace)
      if (l.kind == "log" && l.Text("level") == "error" && l.Text("text").find("autoplay: no menu entry") == 0)
        ++errors;
    // The error is logged once, although the autoplayer goes on running beside the same menu until
    // 6.
    EXPECT_EQ(errors, c.gaveUp ? 1 : 0);
  }
}

}  // namespace
}  // namespace Kinnoli::Headless
