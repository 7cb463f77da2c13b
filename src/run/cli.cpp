// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "run/script.h"
#include "platform/core/utf8.h"

namespace Kinnoli::Headless {
namespace {

constexpr int kMinSize = 16;
constexpr int kMaxSize = 16384;

/// The command line as CLI11 splits it: every value still as typed, checked and converted afterwards, so
/// each message names the flag and the value in our own words.
struct Given {
  bool headless = false, fullscreen = false, kiosk = false, noKiosk = false, help = false, version = false;
  bool listEntries = false, mute = false, tapMode = false;
  std::string seed, until, dataDir, profile, trace, script, screenshot, at, width, height, autoplayEntry, date, games,
      reportEvery;
  std::vector<std::string> dumps;
};

// The two groups of --help: what a parent may want, and what tests and tools drive the game with.
constexpr const char* kPlaying = "Options for playing";
constexpr const char* kTesting = "Options for testing";

/// The one description of the flags: the parser and UsageText are both made from it. A new flag is one
/// line here (Flag or Value, with its group), a field in Given, and its conversion in ParseCommandLine.
class Flags {
 public:
  Flags() : app_("Kinnoli, mini-games for toddlers.", "kinnoli") {
    app_.set_help_flag();  // --help is an ordinary flag here: the caller prints the usage and exits 0
    app_.allow_extras();   // unknown words are reported by ParseCommandLine, naming the first one
    // A repeated flag is refused after parsing (all but --dump), with a message of our own.
    app_.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app_.get_formatter()->column_width(24);
    app_.get_formatter()->label("OPTIONS", "options");
    app_.footer("Each value may also be given as --flag=VALUE. Bad input exits with status 2; a second copy\n"
                "on the same data folder exits with status 3.");

    Flag("--fullscreen", g_.fullscreen, kPlaying, "fill the screen");
    Flag("--kiosk", g_.kiosk, kPlaying, "kiosk mode for this run: fullscreen, Back and closing do not quit");
    Flag("--no-kiosk", g_.noKiosk, kPlaying, "no kiosk mode for this run, whatever the parents' corner says");
    Flag("--mute", g_.mute, kPlaying, "no sound for this run, whatever the parents' corner says");
    Flag("--tap-mode", g_.tapMode, kPlaying,
         "play by tapping for this run: tap a piece, then its place (autoplay too)");
    Value("--width", g_.width, kPlaying, "N", "window/screen width in pixels, 16..16384 (default 1280)");
    Value("--height", g_.height, kPlaying, "N", "window/screen height in pixels, 16..16384 (default 720)");
    Value("--data-dir", g_.dataDir, kPlaying, "DIR",
          "preferences and analytics folder (default: $XDG_DATA_HOME/kinnoli or $HOME/.local/share/kinnoli)");
    Value("--profile", g_.profile, kPlaying, "NAME",
          "play as this child for the run: a name from the parents' corner, or the child's number (1, 2, ...)");
    Value("--date", g_.date, kPlaying, "YYYY-MM-DD", "the device's local day for the run (default: the clock's)");
    Flag("-h,--help", g_.help, kPlaying, "print this help and exit");
    Flag("--version", g_.version, kPlaying, "print the version and exit");

    Flag("--headless", g_.headless, kTesting, "run on the simulated clock: no window, no sound device");
    Value("--seed", g_.seed, kTesting, "N", "fix every random draw (unsigned 64-bit; default: from the clock)");
    Value("--until", g_.until, kTesting, "T", "stop at game time T seconds");
    Value("--trace", g_.trace, kTesting, "FILE", "write the trace to FILE as JSON lines");
    Value("--script", g_.script, kTesting, "FILE", "play timed input from FILE");
    app_.add_option("--dump", g_.dumps, "print the scene tree at game time T (may be repeated)")
        ->type_name("T")
        ->group(kTesting)
        ->expected(1)
        ->allow_extra_args(false)  // one time per --dump: "--dump 1 2" leaves the 2 over
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app_.add_option("--autoplay", g_.autoplayEntry, "play like a child, optionally only the menu entry ENTRY")
        ->type_name("[ENTRY]")
        ->group(kTesting)
        ->expected(0, 1);
    Value("--games", g_.games, kTesting, "N", "with --autoplay: stop after N games (1..1000000000)");
    Value("--report-every", g_.reportEvery, kTesting, "N",
          "with --autoplay: print memory, objects, routines and tweens every N games (1..1000000000)");
    Flag("--list-entries", g_.listEntries, kTesting, "print the built menu entries, one a line, and exit");
    Value("--screenshot", g_.screenshot, kTesting, "FILE", "write a PNG to FILE at the time given by --at");
    Value("--at", g_.at, kTesting, "T", "game time T seconds of the --screenshot");
  }

  CLI::App& app() { return app_; }
  const Given& given() const { return g_; }
  /// How often `name` was given (a flag, or a value flag counted once per value).
  std::size_t Count(const std::string& name) const { return app_.get_option(name)->count(); }

 private:
  void Flag(const std::string& names, bool& target, const char* group, const std::string& help) {
    app_.add_flag(names, target, help)->group(group);
  }
  void Value(const std::string& name, std::string& target, const char* group, const std::string& metavar,
             const std::string& help) {
    app_.add_option(name, target, help)->type_name(metavar)->group(group);
  }

  CLI::App app_;
  Given g_;
};

std::string Quoted(std::string_view text) { return Utf8::QuotedName(text); }

// Game time in seconds: a plain finite decimal number, not negative. from_chars takes no sign
// prefix, whitespace or hex, so anything it leaves unconsumed is junk.
bool ParseTime(std::string_view flag, std::string_view text, double& out, std::string& error) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec == std::errc::result_out_of_range) {
    error = std::string(flag) + ": time " + Quoted(text) + " is out of range";
    return false;
  }
  if (ec != std::errc() || ptr != end) {
    error = std::string(flag) + ": " + Quoted(text) + " is not a time in seconds";
    return false;
  }
  if (!std::isfinite(value)) {
    error = std::string(flag) + ": time must be a finite number, got " + Quoted(text);
    return false;
  }
  if (std::signbit(value)) {
    error = std::string(flag) + ": time must not be negative, got " + Quoted(text);
    return false;
  }
  out = value;
  return true;
}

bool ParseSeed(std::string_view text, std::uint64_t& out, std::string& error) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  if (ec == std::errc::result_out_of_range && ptr == end) {
    error = "--seed: " + std::string(text) + " is out of range (0.." +
            std::to_string(std::numeric_limits<std::uint64_t>::max()) + ")";
    return false;
  }
  if (ec != std::errc() || ptr != end) {
    error = "--seed: " + Quoted(text) + " is not an unsigned 64-bit integer";
    return false;
  }
  out = value;
  return true;
}

bool ParseSize(std::string_view flag, std::string_view text, int& out, std::string& error) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  if (ec == std::errc::invalid_argument || ptr != end) {
    error = std::string(flag) + ": " + Quoted(text) + " is not a whole number of pixels";
    return false;
  }
  if (ec != std::errc() || value < kMinSize || value > kMaxSize) {
    error = std::string(flag) + ": " + std::string(text) + " is outside " + std::to_string(kMinSize) + ".." +
            std::to_string(kMaxSize);
    return false;
  }
  out = value;
  return true;
}

bool IsEntryName(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit) return false;
  }
  return true;
}

bool ParseCount(std::string_view flag, std::string_view text, int& out, std::string& error) {
  constexpr int kMaxCount = 1000000000;
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  if (ec == std::errc::invalid_argument || ptr != end) {
    error = std::string(flag) + ": " + Quoted(text) + " is not a whole number";
    return false;
  }
  if (ec != std::errc() || value < 1 || value > kMaxCount) {
    error = std::string(flag) + ": " + std::string(text) + " is outside 1.." + std::to_string(kMaxCount);
    return false;
  }
  out = value;
  return true;
}

// The message quotes what was typed; a control character in it (a newline, a terminal escape) is written
// as an escape, so the message stays one line and cannot steer the terminal it is printed to.
CliResult Fail(const std::string& error) { return CliResult{std::nullopt, Utf8::OneLine(error)}; }

std::string NoValue(const CLI::Option& opt) {
  return opt.get_name() + " has no value (expected " + opt.get_type_name() + ")";
}

/// What CLI11 reads differently from our grammar, refused before it parses, in the order typed: the game
/// takes no words after a "--" and no words that are neither flags nor values; a value flag followed by
/// another flag (or by nothing) has no value, where CLI11 would shift the next words around; "--flag="
/// with nothing after the "=" would make CLI11 take the next word as the value; and a plain flag takes
/// no "=VALUE" (CLI11 would read "--headless=0" as "not headless").
std::string RefuseBeforeParsing(const std::vector<std::string>& args, Flags& flags) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") return "unexpected argument \"--\" (the game takes no file names)";
    if (arg == "-h") continue;
    if (!arg.starts_with("--")) {
      if (arg.starts_with("-") && arg.size() > 1) return "unknown option " + Quoted(arg);
      return "unexpected argument " + Quoted(arg) + " (options start with --)";
    }
    const std::size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const CLI::Option* opt = flags.app().get_option_no_throw(name);
    if (!opt) return "unknown option " + Quoted(name);
    if (eq == std::string::npos) {
      const bool hasNext = i + 1 < args.size() && !args[i + 1].starts_with("--");
      if (opt->get_items_expected_max() == 0) continue;
      if (opt->get_items_expected_min() == 0) {  // --autoplay: the entry is optional, -h stays a flag
        if (hasNext && args[i + 1] != "-h") ++i;
        continue;
      }
      if (!hasNext) return NoValue(*opt);
      ++i;  // the value, whatever it looks like: "--until -1" is refused as a time
      continue;
    }
    if (opt->get_items_expected_max() == 0) return name + " takes no value";
    if (eq + 1 == arg.size()) return name + ": value after '=' must not be empty";
  }
  return "";
}

}  // namespace

CliResult ParseCommandLine(const std::vector<std::string>& args) {
  Flags flags;
  if (std::string refused = RefuseBeforeParsing(args, flags); !refused.empty()) return Fail(refused);
  try {
    flags.app().parse(std::vector<std::string>(args.rbegin(), args.rend()));
  } catch (const CLI::ArgumentMismatch& e) {
    // A value flag at the end of the line: its value is missing.
    std::string what = e.what();
    std::string name = what.substr(0, what.find(':'));
    const CLI::Option* o = flags.app().get_option_no_throw(name);
    return Fail(o ? NoValue(*o) : name + " has no value");
  } catch (const CLI::ParseError& e) {
    return Fail(e.what());
  }

  const std::vector<std::string> extras = flags.app().remaining();
  if (!extras.empty()) {
    const std::string& first = extras.front();
    if (first.starts_with("--")) return Fail("unknown option " + Quoted(first.substr(0, first.find('='))));
    if (first.starts_with("-") && first.size() > 1) return Fail("unknown option " + Quoted(first));
    return Fail("unexpected argument " + Quoted(first) + " (options start with --)");
  }

  const Given& g = flags.given();
  for (const CLI::Option* opt : flags.app().get_options()) {
    const std::string name = opt->get_name();
    if (name != "--dump" && opt->count() > 1) return Fail(name + " given more than once");
    if (opt->get_items_expected_max() == 0 || opt->count() == 0) continue;
    for (const std::string& value : opt->results()) {
      // CLI11 takes any next word as a flag's value; a following flag means the value was left out
      // (unless it was given after an "=").
      const bool inlined = std::find(args.begin(), args.end(), name + "=" + value) != args.end();
      if (value.starts_with("--") && !inlined && name != "--autoplay") return Fail(NoValue(*opt));
      if (value.empty() && name != "--autoplay") return Fail(name + ": value must not be empty");
    }
  }

  Options o;
  std::string error;
  o.headless = g.headless;
  o.fullscreen = g.fullscreen;
  if (g.kiosk && g.noKiosk) return Fail("--kiosk and --no-kiosk contradict each other");
  o.kiosk = g.kiosk;
  o.noKiosk = g.noKiosk;
  o.help = g.help;
  o.version = g.version;
  o.listEntries = g.listEntries;
  o.mute = g.mute;
  o.tapMode = g.tapMode;
  o.dataDir = g.dataDir;
  o.profile = g.profile;
  o.tracePath = g.trace;
  o.scriptPath = g.script;
  o.screenshotPath = g.screenshot;
  if (flags.Count("--seed")) {
    std::uint64_t seed = 0;
    if (!ParseSeed(g.seed, seed, error)) return Fail(error);
    o.seed = seed;
  }
  double t = 0;
  if (flags.Count("--until")) {
    if (!ParseTime("--until", g.until, t, error)) return Fail(error);
    o.until = t;
  }
  for (const std::string& dump : g.dumps) {
    if (!ParseTime("--dump", dump, t, error)) return Fail(error);
    o.dumpTimes.push_back(t);
  }
  if (flags.Count("--autoplay")) {
    if (!g.autoplayEntry.empty() && !IsEntryName(g.autoplayEntry))
      return Fail("--autoplay: entry " + Quoted(g.autoplayEntry) + " must be letters and digits only");
    o.autoplay = true;
    o.autoplayEntry = g.autoplayEntry;
  }
  if (flags.Count("--games")) {
    int n = 0;
    if (!ParseCount("--games", g.games, n, error)) return Fail(error);
    o.games = n;
  }
  if (flags.Count("--report-every") && !ParseCount("--report-every", g.reportEvery, o.reportEvery, error))
    return Fail(error);
  if ((o.games || o.reportEvery) && !o.autoplay)
    return Fail(std::string(o.games ? "--games" : "--report-every") + " needs --autoplay");
  if (flags.Count("--at")) {
    if (!ParseTime("--at", g.at, t, error)) return Fail(error);
    o.screenshotAt = t;
  }
  if (flags.Count("--date")) {
    LocalDate day;
    if (!ParseDay(g.date, day.year, day.month, day.day))
      return Fail("--date: " + Quoted(g.date) + " is not a day YYYY-MM-DD");
    o.date = day;
  }
  if (flags.Count("--width") && !ParseSize("--width", g.width, o.width, error)) return Fail(error);
  if (flags.Count("--height") && !ParseSize("--height", g.height, o.height, error)) return Fail(error);

  if (o.screenshotAt && o.screenshotPath.empty()) return Fail("--at needs --screenshot FILE");
  if (!o.screenshotPath.empty() && !o.screenshotAt) return Fail("--screenshot needs --at T");
  // Headless runs draw nothing, so there is no picture to write.
  if (!o.screenshotPath.empty() && o.headless) return Fail("--screenshot needs the window, not --headless");
  return CliResult{std::move(o), {}};
}

std::string UsageText() {
  Flags flags;
  return flags.app().help();
}

#ifndef KINNOLI_VERSION
#define KINNOLI_VERSION "unknown"
#endif

std::string VersionText() { return std::string("kinnoli ") + KINNOLI_VERSION + "\n"; }

std::string SeeHelpText() { return "Run \"kinnoli --help\" for the options.\n"; }

std::string DefaultDataDir() {
  auto withoutTrailingSlashes = [](std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path == "/") path.clear();  // so the join below does not double the slash
    return path;
  };
  // Relative XDG paths are invalid by the XDG convention and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return withoutTrailingSlashes(xdg) + "/kinnoli";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return withoutTrailingSlashes(home) + "/.local/share/kinnoli";
  return "";
}

}  // namespace Kinnoli::Headless
