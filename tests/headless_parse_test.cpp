// SPDX-License-Identifier: GPL-3.0-or-later
// Command-line and input-script parsing of the headless runner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/cli.h"
#include "run/script.h"

namespace Kinnoli::Headless {
namespace {

// ---------------------------------------------------------------- command line

// Compares every field, so a flag that leaks into a neighbouring field is caught too.
void ExpectSameOptions(const Options& want, const Options& got) {
  // These are non-fatal checks, so one failing case reports each compared field that differs
  // instead of stopping at the first.
  EXPECT_EQ(want.headless, got.headless);
  EXPECT_EQ(want.seed, got.seed);
  EXPECT_EQ(want.until, got.until);
  EXPECT_EQ(want.dataDir, got.dataDir);
  EXPECT_EQ(want.tracePath, got.tracePath);
  EXPECT_EQ(want.scriptPath, got.scriptPath);
  // Order and repeats count here: "--dump 3 --dump=1 --dump 3" must give {3, 1, 3}, neither sorted
  // nor with duplicates removed.
  EXPECT_EQ(want.dumpTimes, got.dumpTimes);
  EXPECT_EQ(want.autoplay, got.autoplay);
  EXPECT_EQ(want.autoplayEntry, got.autoplayEntry);
  EXPECT_EQ(want.screenshotPath, got.screenshotPath);
  EXPECT_EQ(want.screenshotAt, got.screenshotAt);
  EXPECT_EQ(want.fullscreen, got.fullscreen);
  EXPECT_EQ(want.width, got.width);
  EXPECT_EQ(want.height, got.height);
  EXPECT_EQ(want.help, got.help);
  EXPECT_EQ(want.version, got.version);
}

// One accepted command line. A case states only what its flags change; whatever `expect` leaves
// alone must still hold its default after parsing.
struct GoodArgs {
  std::vector<std::string> args;
  std::function<void(Options&)> expect;  // applied to default Options
};

// Runs each argument list through ParseCommandLine and compares the result with default Options
// edited by the case. Value flags appear as "--flag value" and as "--flag=value"; in the second
// form only the first "=" splits, so "--data-dir=a=b" gives "a=b".
TEST(CommandLine, AcceptsValidArguments) {
  const std::vector<GoodArgs> cases = {
      {{}, [](Options&) {}},
      {{"--headless"}, [](Options& o) { o.headless = true; }},
      {{"--seed", "42"}, [](Options& o) { o.seed = 42; }},
      {{"--seed=0"}, [](Options& o) { o.seed = 0; }},
      {{"--seed", "18446744073709551615"}, [](Options& o) { o.seed = 18446744073709551615ULL; }},
      {{"--until", "12.5"}, [](Options& o) { o.until = 12.5; }},
      {{"--until=0"}, [](Options& o) { o.until = 0.0; }},
      {{"--until", "1e2"}, [](Options& o) { o.until = 100.0; }},
      {{"--data-dir", "/tmp/k"}, [](Options& o) { o.dataDir = "/tmp/k"; }},
      {{"--data-dir=a=b"}, [](Options& o) { o.dataDir = "a=b"; }},
      {{"--trace", "out.jsonl"}, [](Options& o) { o.tracePath = "out.jsonl"; }},
      {{"--trace", "-"}, [](Options& o) { o.tracePath = "-"; }},
      {{"--script=in.txt"}, [](Options& o) { o.scriptPath = "in.txt"; }},
      {{"--dump", "3", "--dump=1", "--dump", "3"}, [](Options& o) { o.dumpTimes = {3, 1, 3}; }},
      {{"--autoplay"}, [](Options& o) { o.autoplay = true; }},
      {{"--autoplay", "Bubbles2"},
       [](Options& o) {
         o.autoplay = true;
         o.autoplayEntry = "Bubbles2";
       }},
      {{"--autoplay=Boats"},
       [](Options& o) {
         // The "=" form ties the entry to the flag, so it needs no look at the next argument to
         // decide whether an entry was given.
         o.autoplay = true;
         o.autoplayEntry = "Boats";
       }},
      // The entry is optional: a following flag is parsed as a flag.
      {{"--autoplay", "--headless"},
       [](Options& o) {
         // autoplayEntry stays at its default here, which shows that "--headless" was not
         // swallowed as the entry name.
         o.autoplay = true;
         o.headless = true;
       }},
      {{"--autoplay", "--until", "5"},
       [](Options& o) {
         o.autoplay = true;
         o.until = 5.0;
       }},
      // ...a short flag too, and a flag with an "=" value.
      {{"--autoplay", "-h"},
       [](Options& o) {
         o.autoplay = true;
         o.help = true;
       }},
      {{"--autoplay", "--dump=2", "--seed", "7"},
       [](Options& o) {
         o.autoplay = true;
         o.dumpTimes = {2};
         o.seed = 7;
       }},
      {{"--until", "3", "--autoplay"},
       [](Options& o) {
         // With nothing after it, "--autoplay" must still be accepted without an entry.
         o.autoplay = true;
         o.until = 3.0;
       }},
      // An "=" value is taken as it stands, even one that looks like a flag; a lone "-" is a value.
      {{"--trace=--x"}, [](Options& o) { o.tracePath = "--x"; }},
      {{"--data-dir=a="}, [](Options& o) { o.dataDir = "a="; }},
      {{"--script", "-"}, [](Options& o) { o.scriptPath = "-"; }},
      {{"--screenshot", "a.png", "--at", "2"},
       [](Options& o) {
         // The two flags depend on each other: the rejected cases refuse "--screenshot" without
         // "--at", "--at" without "--screenshot", and the pair together with "--headless".
         o.screenshotPath = "a.png";
         o.screenshotAt = 2.0;
       }},
      {{"--fullscreen", "--width", "16", "--height=16384"},
       [](Options& o) {
         o.fullscreen = true;
         // 16 and 16384 are the ends of the accepted size range; the rejected cases try 15 and
         // 16385, one step outside it.
         o.width = 16;
         o.height = 16384;
       }},
      {{"--help"}, [](Options& o) { o.help = true; }},
      {{"-h"}, [](Options& o) { o.help = true; }},
      {{"--version"}, [](Options& o) { o.version = true; }},
  };
  for (const GoodArgs& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE("args: " + joined);
    const CliResult r = ParseCommandLine(c.args);
    // Fatal because the options are dereferenced below. It leaves the whole test, so the cases
    // after a failing one do not run.
    ASSERT_TRUE(r.options.has_value()) << r.error;
    EXPECT_EQ(r.error, "");
    // A fresh default for each case, so nothing set by an earlier case carries over.
    Options want;
    c.expect(want);
    ExpectSameOptions(want, *r.options);
  }
}

// One refused command line. A list may hold several arguments, since some faults only show in
// combination, such as a repeated flag or a missing partner.
struct BadArgs {
  std::vector<std::string> args;
  std::string mention;  // the message must contain this (usually the flag)
};

// Each case must give no options and a one-line message that points at the culprit. Where the
// fault is a stray value, the mention includes the quotes, as in "\"2\"" for {"--seed", "1", "2"},
// so a 2 elsewhere in the message does not match.
TEST(CommandLine, RejectsInvalidArgumentsNamingTheFlag) {
  // The seed cases probe the edge of 64 bits: 18446744073709551615 is the largest unsigned value
  // and is accepted above, while 18446744073709551616 is one more and must be reported as out of
  // range, not wrapped to 0.
  const std::vector<BadArgs> cases = {
      {{"--bogus"}, "--bogus"},
      {{"--bogus=1"}, "--bogus"},
      {{"-x"}, "-x"},
      {{"--"}, "--"},
      {{"stray"}, "stray"},
      {{"--until=abc"}, "--until"},
      {{"--until", "1.5s"}, "--until"},
      {{"--until", "-1"}, "--until"},
      {{"--until", "-0"}, "--until"},
      {{"--until", "nan"}, "--until"},
      {{"--until", "inf"}, "--until"},
      {{"--until", "1e999"}, "--until"},
      {{"--until", " 1"}, "--until"},
      {{"--until", "+1"}, "--until"},
      {{"--until"}, "--until"},
      {{"--until="}, "--until"},
      {{"--until", "--headless"}, "--until"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed: 18446744073709551616 is out of range"},
      {{"--seed", "1234567890123456789012345"}, "--seed: 1234567890123456789012345 is out of range"},
      {{"--seed", "0x10"}, "--seed"},
      {{"--seed", "1.0"}, "--seed"},
      {{"--seed"}, "--seed"},
      {{"--seed", "1", "--seed", "2"}, "--seed"},
      {{"--dump", "x"}, "--dump"},
      {{"--dump", "-2"}, "--dump"},
      {{"--trace"}, "--trace"},
      {{"--trace", ""}, "--trace"},
      {{"--script", "--headless"}, "--script"},
      {{"--data-dir="}, "--data-dir"},
      {{"--headless=1"}, "--headless"},
      {{"--help=yes"}, "--help"},
      {{"--autoplay", "Bad-Name"}, "--autoplay"},
      {{"--autoplay", "-5"}, "--autoplay"},
      {{"--autoplay", "Boats", "extra"}, "extra"},
      {{"--autoplay", "--autoplay"}, "--autoplay"},
      {{"--autoplay=A", "--autoplay", "B"}, "--autoplay"},
      // Negative numbers are values, refused by the flag that got them.
      {{"--until=-1"}, "--until"},
      {{"--seed=-1"}, "--seed"},
      {{"--at", "-0.5", "--screenshot", "a.png"}, "--at"},
      {{"--height", "-16"}, "--height"},
      // Repeats, under either spelling.
      {{"--headless", "--headless"}, "--headless"},
      {{"--trace", "a", "--trace=b"}, "--trace"},
      {{"-h", "--help"}, "--help"},
      {{"--width", "800", "--width", "800"}, "--width"},
      // A plain flag takes no value in any form; a value flag takes exactly one.
      {{"--headless=true"}, "--headless"},
      {{"--fullscreen=0"}, "--fullscreen"},
      {{"--seed", "1", "2"}, "\"2\""},
      {{"--dump", "1", "2"}, "\"2\""},
      {{"--data-dir"}, "--data-dir"},
      {{"--bogus", "5"}, "--bogus"},
      {{"-", "--headless"}, "\"-\""},
      {{"--autoplay="}, "--autoplay"},
      {{"--autoplay=a b"}, "--autoplay"},
      {{"--width", "15"}, "--width"},
      {{"--height", "16385"}, "--height"},
      {{"--width", "99999999999"}, "--width"},
      {{"--width", "800px"}, "--width"},
      {{"--width", "-800"}, "--width"},
      {{"--at", "1"}, "--at"},
      {{"--screenshot", "a.png"}, "--screenshot"},
      {{"--screenshot", "a.png", "--at", "-1"}, "--at"},
      {{"--headless", "--screenshot", "a.png", "--at", "1"}, "--screenshot needs the window"},
      {{"--screenshot", "a.png", "--at", "1", "--headless"}, "not --headless"},
      // What was typed is quoted with its control characters escaped: still one line, no terminal escapes.
      {{"--bogus\nsecond line"}, "--bogus\\nsecond line"},
      {{"--until", "1\x1b[31m"}, "1\\x1b[31m"},
      {{std::string("-,u<\x02\x8f\n\x02\x81", 9), "--nope"}, "\\x02"},
  };
  for (const BadArgs& c : cases) {
    std::string joined;
    // Brackets keep empty arguments and inner spaces visible in a failure: {"--trace", ""} prints
    // as "[--trace] []".
    for (const std::string& a : c.args) joined += "[" + a + "] ";
    SCOPED_TRACE("args: " + joined);
    const CliResult r = ParseCommandLine(c.args);
    // Non-fatal, and nothing below touches the options, so the remaining checks and cases still
    // run after a failure.
    EXPECT_FALSE(r.options.has_value());
    EXPECT_NE(r.error.find(c.mention), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "message must be one line: " << r.error;
    // Escaping must replace the byte itself, not add to it: for "1\x1b[31m" the message holds a
    // backslash, "x1b" and "[31m" as plain text, and no byte 0x1b.
    EXPECT_EQ(r.error.find('\x1b'), std::string::npos) << "no raw terminal escape: " << r.error;
  }
}

// A parent reads the first group; the second is for tests and tools.
TEST(CommandLine, UsageListsEveryFlagInItsGroup) {
  const std::string usage = UsageText();
  const size_t playing = usage.find("Options for playing:"), testing = usage.find("Options for testing:");
  ASSERT_NE(playing, std::string::npos) << usage;
  ASSERT_NE(testing, std::string::npos) << usage;
  // The group checks below compare positions in the text, so they only mean something when the
  // playing heading comes first.
  ASSERT_LT(playing, testing);
  // Returns the position of the newline before the line that starts with two spaces and then
  // `flag`, or npos. Only the start of a line counts, so a flag merely mentioned in another
  // option's description is not taken for its own entry.
  auto lineOf = [&](const std::string& flag) {
    for (size_t at = usage.find("\n  "); at != std::string::npos; at = usage.find("\n  ", at + 1)) {
      const std::string_view line = std::string_view(usage).substr(at + 3);
      // The next character must be a space, so a longer flag with the same beginning does not
      // match. `line` runs on to the end of the whole text, not of its own line, so the size test
      // only helps a flag that ends the text.
      if (line.substr(0, flag.size()) == flag && (line.size() == flag.size() || line[flag.size()] == ' ')) return at;
    }
    return std::string::npos;
  };
  for (const char* flag : {"--fullscreen", "--kiosk", "--no-kiosk", "--mute", "--tap-mode", "--width", "--height",
                           "--data-dir", "--date", "-h,--help", "--version"}) {
    const size_t at = lineOf(flag);
    // No separate npos check is needed: npos is the largest size_t, so a missing flag fails `at <
    // testing`.
    EXPECT_TRUE(at > playing && at < testing) << flag << " is not among the options for playing";
  }
  for (const char* flag : {"--headless", "--seed", "--until", "--trace", "--script", "--dump", "--autoplay",
                           "--games", "--report-every", "--list-entries", "--screenshot", "--at"}) {
    const size_t at = lineOf(flag);
    // Here npos must be ruled out first, since it is greater than any position and a missing flag
    // would otherwise pass.
    EXPECT_TRUE(at != std::string::npos && at > testing) << flag << " is not among the options for testing";
  }
  EXPECT_EQ(usage.back(), '\n');
}

// The modes are two separate fields, not one switch: each flag sets its own and leaves the other
// false. Giving both is refused, so neither order lets the last one win.
TEST(CommandLine, KioskModeCanBeSetEitherWayForOneRun) {
  const CliResult on = ParseCommandLine({"--kiosk"}), off = ParseCommandLine({"--no-kiosk"});
  ASSERT_TRUE(on.options && off.options);
  EXPECT_TRUE(on.options->kiosk && !on.options->noKiosk);
  EXPECT_TRUE(off.options->noKiosk && !off.options->kiosk);
  EXPECT_FALSE(ParseCommandLine({"--kiosk", "--no-kiosk"}).options);
}

// Saves and restores the two variables DefaultDataDir reads.
class DataDirEnv : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so it is recorded before the test changes it and
  // put back in TearDown, or later tests would see the altered values.
  void SetUp() override {
    Save("XDG_DATA_HOME", xdg_);
    Save("HOME", home_);
  }
  void TearDown() override {
    Restore("XDG_DATA_HOME", xdg_);
    Restore("HOME", home_);
  }
  // A null `value` removes the variable, while "" sets it to empty. The cases need both, since a
  // program can tell them apart. The 1 makes setenv overwrite an existing value.
  static void Set(const char* name, const char* value) {
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }

 private:
  static void Save(const char* name, std::optional<std::string>& slot) {
    const char* v = std::getenv(name);
    // Copies the text, because the pointer from getenv may stop being valid once the variable is
    // changed. An unset variable leaves the slot without a value.
    if (v != nullptr) slot = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) {
    // A slot without a value becomes null, so a variable that was unset before the test is unset
    // again rather than left as "".
    Set(name, slot ? slot->c_str() : nullptr);
  }
  std::optional<std::string> xdg_, home_;
};

// An absolute XDG_DATA_HOME wins and gets "/kinnoli" appended without doubling a trailing slash.
// Unset, empty or relative, it is passed over for HOME plus "/.local/share/kinnoli". With neither
// usable the result is an empty string.
TEST_F(DataDirEnv, PrefersXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"/x/data", "/home/kid", "/x/data/kinnoli"},
      {"/x/data/", "/home/kid", "/x/data/kinnoli"},
      {"/", "/home/kid", "/kinnoli"},
      {nullptr, "/home/kid", "/home/kid/.local/share/kinnoli"},
      {"", "/home/kid", "/home/kid/.local/share/kinnoli"},
      {"relative/dir", "/home/kid", "/home/kid/.local/share/kinnoli"},
      {nullptr, nullptr, ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // Null is swapped for "(unset)" because appending a null char pointer to a std::string is
    // undefined behaviour.
    SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") + " HOME=" + (c.home ? c.home : "(unset)"));
    Set("XDG_DATA_HOME", c.xdg);
    Set("HOME", c.home);
    EXPECT_EQ(DefaultDataDir(), c.want);
  }
}

// ---------------------------------------------------------------- scripts

ScriptCommand Cmd(double at, CommandKind kind) {
  ScriptCommand c;
  c.at = at;
  c.kind = kind;
  c.line = 1;
  return c;
}

// Numbers are compared exactly, without a tolerance. That works because the fractions in the
// cases, such as 1.25, 20.5 and 1279.5, have exact binary forms; a value like 0.1 could differ
// between float and double.
void ExpectSameCommand(const ScriptCommand& want, const ScriptCommand& got) {
  EXPECT_EQ(want.at, got.at);
  EXPECT_EQ(want.kind, got.kind);
  EXPECT_EQ(want.name, got.name);
  EXPECT_EQ(want.target, got.target);
  EXPECT_EQ(want.dx, got.dx);
  EXPECT_EQ(want.dy, got.dy);
  EXPECT_EQ(want.over, got.over);
  EXPECT_EQ(want.x, got.x);
  EXPECT_EQ(want.y, got.y);
  EXPECT_EQ(want.line, got.line);
}

// One accepted script line with the full command it must produce, including the fields that the
// line does not mention.
struct GoodLine {
  std::string text;
  ScriptCommand want;
};

TEST(Script, ParsesEachCommand) {
  auto named = [](double at, CommandKind kind, std::string name) {
    ScriptCommand c = Cmd(at, kind);
    c.name = std::move(name);
    return c;
  };
  // Drag cases are all at time 1. A line without "over" must come out as 0.5, and one without
  // "offset" as 0, 0; the two clauses may come in either order.
  auto drag = [](std::string from, std::string to, float dx, float dy, double over) {
    ScriptCommand c = Cmd(1, CommandKind::Drag);
    c.name = std::move(from);
    c.target = std::move(to);
    c.dx = dx;
    c.dy = dy;
    c.over = over;
    return c;
  };
  auto point = [](CommandKind kind, float x, float y) {
    ScriptCommand c = Cmd(2, kind);
    c.x = x;
    c.y = y;
    return c;
  };
  const std::vector<GoodLine> cases = {
      {"at 0 click Play", named(0, CommandKind::Click, "Play")},
      {"at 1.25 tap Duck", named(1.25, CommandKind::Tap, "Duck")},
      {"  at\t3   click   Play  ", named(3, CommandKind::Click, "Play")},
      {"at 1 click Play # start the game", named(1, CommandKind::Click, "Play")},
      {"at 1 click Play#2", named(1, CommandKind::Click, "Play#2")},
      {"at 1 click \"Boat Group\"", named(1, CommandKind::Click, "Boat Group")},
      {"at 1 click \"say \\\"hi\\\" \\\\ bye\"", named(1, CommandKind::Click, "say \"hi\" \\ bye")},
      {"at 1 click \"# not a comment\"", named(1, CommandKind::Click, "# not a comment")},
      {"at 1 click to", named(1, CommandKind::Click, "to")},
      {"at 1 click Play\r", named(1, CommandKind::Click, "Play")},
      {"at 1 drag Duck to Pond", drag("Duck", "Pond", 0, 0, 0.5)},
      {"at 1 drag \"Red Duck\" to \"Big Pond\" offset -1.5 2", drag("Red Duck", "Big Pond", -1.5f, 2, 0.5)},
      {"at 1 drag Duck to Pond over 2", drag("Duck", "Pond", 0, 0, 2)},
      {"at 1 drag Duck to Pond over 0.25 offset 0 -3", drag("Duck", "Pond", 0, -3, 0.25)},
      {"at 1 drag Duck to Pond offset 1 1 over 1", drag("Duck", "Pond", 1, 1, 1)},
      {"at 2 press 10 20.5", point(CommandKind::Press, 10, 20.5f)},
      {"at 2 move 0 0", point(CommandKind::Move, 0, 0)},
      {"at 2 release 1279.5 719", point(CommandKind::Release, 1279.5f, 719)},
      {"at 4 key back", Cmd(4, CommandKind::KeyBack)},
      {"at 9 quit", Cmd(9, CommandKind::Quit)},
  };
  for (const GoodLine& c : cases) {
    SCOPED_TRACE("line: " + c.text);
    const ScriptResult r = ParseScript(c.text);
    ASSERT_TRUE(r.ok()) << r.error;
    // Guards the index below, and shows that a trailing comment or carriage return adds no extra
    // command.
    ASSERT_EQ(r.commands.size(), 1u);
    ExpectSameCommand(c.want, r.commands[0]);
  }
}

// One refused line, with a piece of text that its message must contain.
struct BadLine {
  std::string text;
  std::string mention;
};

// Keywords are case-sensitive and must be unquoted, so "Click" and "\"click\"" are both unknown
// commands. Extra words are refused instead of ignored, and pointer coordinates may not be
// negative, not even "-0".
TEST(Script, RejectsBadLinesWithLineNumber) {
  const std::vector<BadLine> cases = {
      {"click Play", "\"at"},
      {"AT 1 click Play", "\"at"},
      {"at", "time"},
      {"at x click Play", "\"x\""},
      {"at -1 click Play", "negative"},
      {"at nan click Play", "nan"},
      {"at inf quit", "inf"},
      {"at 1s click Play", "1s"},
      {"at \"1\" click Play", "quoted"},
      {"at 1", "command"},
      {"at 1 jump Duck", "unknown command \"jump\""},
      {"at 1 Click Play", "unknown command \"Click\""},
      {"at 1 \"click\" Play", "unknown command"},
      {"at 1 click", "name"},
      {"at 1 click \"\"", "empty"},
      {"at 1 click Play Now", "unexpected \"Now\""},
      {"at 1 tap \"Boat Group", "unterminated quote"},
      {"at 1 tap \"Boat\\", "unterminated quote"},
      {"at 1 tap \"a\\nb\"", "escape"},
      {"at 1 tap \"Boat\"Group", "closing quote"},
      {"at 1 tap Bo\"at\"", "quote"},
      {"at 3 drag Duck", "expected \"to\" after drag source \"Duck\""},
      {"at 3 drag Duck onto Pond", "expected \"to\" after drag source \"Duck\""},
      {"at 3 drag Duck \"to\" Pond", "expected \"to\""},
      {"at 3 drag Duck to", "target"},
      {"at 3 drag", "source"},
      {"at 3 drag Duck to Pond offset 1", "DY"},
      {"at 3 drag Duck to Pond offset a 1", "\"a\""},
      {"at 3 drag Duck to Pond offset 1 1 offset 2 2", "more than once"},
      {"at 3 drag Duck to Pond over 1 over 2", "more than once"},
      {"at 3 drag Duck to Pond over 0", "greater than 0"},
      {"at 3 drag Duck to Pond over -1", "greater than 0"},
      {"at 3 drag Duck to Pond over", "over"},
      {"at 3 drag Duck to Pond quickly", "unexpected \"quickly\""},
      {"at 2 press 10", "press Y"},
      {"at 2 press -1 5", "negative"},
      {"at 2 move 5 -0.5", "negative"},
      {"at 2 press -0 1", "negative"},
      {"at 2 release 1 2 3", "unexpected \"3\""},
      {"at 2 press 1e40 0", "out of range"},
      {"at 2 press 1,5 2", "1,5"},
      {"at 4 key", "key"},
      {"at 4 key home", "unknown key \"home\""},
      {"at 4 key back now", "unexpected"},
      {"at 9 quit now", "unexpected \"now\""},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE("line: " + c.text);
    // Put the bad line third, after a comment and a good command, so the number is not trivially 1.
    const ScriptResult r = ParseScript("# header\nat 0 click Play\n" + c.text + "\nat 5 quit\n");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.errorLine, 3);
    EXPECT_TRUE(r.commands.empty());
    EXPECT_EQ(r.error.rfind("line 3: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.mention), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

// Commands are ordered by time, and equal times keep their file order. The text also mixes a UTF-8
// byte order mark, CRLF and LF endings, blank lines and a last line without a newline, none of
// which may upset the line count.
TEST(Script, SortsStablyByTimeAndKeepsLineNumbers) {
  const ScriptResult r = ParseScript(
      "\xEF\xBB\xBF# warm-up\r\n"
      "\r\n"
      "at 5 quit\r\n"
      "   # indented comment\n"
      "at 1 tap A\n"
      "at 0.5 tap B\n"
      "at 1 tap C\n"
      "\n"
      "at 1 tap D");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.commands.size(), 5u);
  const std::vector<std::pair<std::string, int>> want = {{"B", 6}, {"A", 5}, {"C", 7}, {"D", 9}, {"", 3}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.commands[i].name, want[i].first);
    EXPECT_EQ(r.commands[i].line, want[i].second);
  }
  // Quit has no name, so the empty string above says little about it; the kind is checked here.
  EXPECT_EQ(r.commands.back().kind, CommandKind::Quit);
}

// Enough equal times that an unstable sort would reorder them.
TEST(Script, ManyEqualTimesKeepFileOrder) {
  std::string text;
  const int count = 200;
  // The times run 2, 1, 0, 2, 1, 0 and so on, giving three groups of 66 or 67 equal times spread
  // through the text, so the sort has to move commands and still keep each group in order.
  for (int i = 0; i < count; ++i) text += "at " + std::to_string((count - i) % 3) + " tap N" + std::to_string(i) + "\n";
  const ScriptResult r = ParseScript(text);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.commands.size(), static_cast<std::size_t>(count));
  for (std::size_t i = 1; i < r.commands.size(); ++i) {
    const ScriptCommand& a = r.commands[i - 1];
    const ScriptCommand& b = r.commands[i];
    // Requires strictly rising pairs of time and line, so a swap within a group of equal times
    // fails, and so does a duplicated command.
    ASSERT_TRUE(a.at < b.at || (a.at == b.at && a.line < b.line)) << "at index " << i;
    // Command N<i> was written on line i + 1, so the name can be worked out from the line. This
    // catches a line number that got separated from its command while sorting.
    EXPECT_EQ(b.name, "N" + std::to_string(b.line - 1));
  }
}

// Having no commands is a success, not an error. In the last text "#at 1 quit" is a comment even
// without a space after the "#".
TEST(Script, EmptyOrCommentOnlyTextIsAnEmptyScript) {
  for (const char* text : {"", "\n\n", "# nothing\n  \t\n#at 1 quit"}) {
    const ScriptResult r = ParseScript(text);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.commands.empty());
  }
}

TEST(Script, ReportsFirstBadLineOnly) {
  const ScriptResult r = ParseScript("at 1 quit\nat x quit\nat 1 bogus\n");
  EXPECT_EQ(r.errorLine, 2);
}

// Gives each test a directory of its own for script files, made before it runs and deleted
// afterwards.
class ScriptFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so the tests of this fixture do not share files.
    dir_ = std::filesystem::temp_directory_path() /
           ("kinnoli_script_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  // Deletes the directory with everything in it, so dir_ must never point at a place that holds
  // other data.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    // Binary mode writes line endings exactly as given. The stream is a temporary that is closed
    // at the end of this statement, so the text is on file before the path is returned and loaded.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::filesystem::path dir_;
};

TEST_F(ScriptFile, LoadsAndParsesAFile) {
  const ScriptResult r = LoadScript(Write("ok.txt", "at 2 quit\nat 1 click \"Boat Group\"\n"));
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.commands.size(), 2u);
  EXPECT_EQ(r.commands[0].name, "Boat Group");
  EXPECT_EQ(r.commands[0].line, 2);
}

TEST_F(ScriptFile, BadContentReportsItsLine) {
  const ScriptResult r = LoadScript(Write("bad.txt", "at 1 quit\nat 2 drag Duck\n"));
  EXPECT_EQ(r.errorLine, 2);
  // Looks for the line prefix anywhere in the message, whereas the ParseScript test demands it at
  // the very start.
  EXPECT_NE(r.error.find("line 2: "), std::string::npos) << r.error;
}

// Lines count from 1, so -1 cannot be mistaken for a fault in the text. A directory is tried as
// well as a missing file, because on some platforms opening one succeeds and only reading fails;
// it must not pass for an empty script.
TEST_F(ScriptFile, UnreadablePathIsLineMinusOne) {
  for (const std::string& path : {(dir_ / "missing.txt").string(), dir_.string()}) {
    SCOPED_TRACE(path);
    const ScriptResult r = LoadScript(path);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.errorLine, -1);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(r.commands.empty());
  }
}

}  // namespace
}  // namespace Kinnoli::Headless
