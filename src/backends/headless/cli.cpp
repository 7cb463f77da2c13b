/*
 * Turns command-line arguments into an Options value, or into an error text for the first problem
 * found. ParseCommandLine walks the arguments once: it looks each name up in kFlags, whose Takes
 * kind decides where a value may come from, and hands name and value to Apply, which converts and
 * stores them. Rules that tie two flags together wait until the walk is over, so their order does
 * not matter. Nothing here prints or exits; --help and --version just set a field for the caller
 * to act on.
 */
#include "backends/headless/cli.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string_view>

namespace Kinnoli::Headless {
namespace {

// The help texts of --width and --height spell this range out by hand, so a change here has to be
// made there too.
constexpr int kMinSize = 16;
constexpr int kMaxSize = 16384;

// Value and OptionalValue differ when no value follows: the first is an error, the second goes on
// with an empty string.
enum class Takes { Nothing, Value, OptionalValue };

// The name includes its dashes because it is compared with the argument as typed. A new entry also
// needs a branch in Apply; without one the flag would be accepted and do nothing.
struct FlagSpec {
  std::string_view name;
  Takes takes;
  std::string_view metavar;
  std::string_view help;
};

// Also the source of UsageText, so the two cannot drift apart.
constexpr std::array kFlags{
    FlagSpec{"--headless", Takes::Nothing, "", "run on the simulated clock: no window, no sound device"},
    FlagSpec{"--seed", Takes::Value, "N", "fix every random draw (unsigned 64-bit; default: from the clock)"},
    FlagSpec{"--until", Takes::Value, "T", "stop at game time T seconds"},
    FlagSpec{"--data-dir", Takes::Value, "DIR",
             "preference store and analytics folder (default: $XDG_DATA_HOME/kinnoli or "
             "$HOME/.local/share/kinnoli)"},
    FlagSpec{"--trace", Takes::Value, "FILE", "write the trace to FILE as JSON lines"},
    FlagSpec{"--script", Takes::Value, "FILE", "play timed input from FILE"},
    FlagSpec{"--dump", Takes::Value, "T", "print the scene tree at game time T (may be repeated)"},
    FlagSpec{"--autoplay", Takes::OptionalValue, "[ENTRY]", "play like a child, optionally starting at ENTRY"},
    FlagSpec{"--screenshot", Takes::Value, "FILE", "write a PNG to FILE at the time given by --at"},
    FlagSpec{"--at", Takes::Value, "T", "game time T seconds of the --screenshot"},
    FlagSpec{"--fullscreen", Takes::Nothing, "", "fill the screen"},
    FlagSpec{"--width", Takes::Value, "N", "window/screen width in pixels, 16..16384 (default 1280)"},
    FlagSpec{"--height", Takes::Value, "N", "window/screen height in pixels, 16..16384 (default 720)"},
    FlagSpec{"--help", Takes::Nothing, "", "print this help and exit (also -h)"},
    FlagSpec{"--version", Takes::Nothing, "", "print the version and exit"},
};

// Matches whole names, so a shortened --head is unknown. The result points into the static table
// and stays valid after the arguments are gone.
const FlagSpec* FindFlag(std::string_view name) {
  for (const FlagSpec& f : kFlags) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Game time in seconds: a plain finite decimal number, not negative. from_chars takes no sign
// prefix, whitespace or hex, so anything it leaves unconsumed is junk.
bool ParseTime(std::string_view flag, std::string_view text, double& out, std::string& error) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Tested before the junk check, which would otherwise report 1e999 as not being a time at all.
  if (ec == std::errc::result_out_of_range) {
    error = std::string(flag) + ": time " + Quoted(text) + " is out of range";
    return false;
  }
  if (ec != std::errc() || ptr != end) {
    error = std::string(flag) + ": " + Quoted(text) + " is not a time in seconds";
    return false;
  }
  // from_chars reads "inf" and "nan" as numbers, so both get this far.
  if (!std::isfinite(value)) {
    error = std::string(flag) + ": time must be a finite number, got " + Quoted(text);
    return false;
  }
  // Looks at the sign bit rather than value < 0, so "-0" is refused as well.
  if (std::signbit(value)) {
    error = std::string(flag) + ": time must not be negative, got " + Quoted(text);
    return false;
  }
  out = value;
  return true;
}

// For an unsigned type from_chars takes no minus sign, so "-1" is refused instead of wrapping
// round. 18446744073709551616, one past the largest seed, fails through ec with the same message.
bool ParseSeed(std::string_view text, std::uint64_t& out, std::string& error) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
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
  // Overflow is left for the range message below: 99999999999 is consumed whole and reported as
  // outside 16..16384, while 12.5 stops at the dot and is reported here.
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

// Compares plain ASCII ranges, so the answer does not depend on the locale; spaces, dashes and the
// bytes of accented letters are refused.
bool IsEntryName(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit) return false;
  }
  return true;
}

// Asks for two dashes so that "--until -5" passes -5 on to ParseTime, which can say that it is
// negative. A value that itself starts with two dashes has to be joined with '='.
bool LooksLikeFlag(std::string_view arg) { return arg.starts_with("--"); }

// Stores one flag's value into `o`. `value` is empty only for flags that take none.
bool Apply(Options& o, std::string_view name, const std::string& value, std::string& error) {
  if (name == "--headless") {
    o.headless = true;
  } else if (name == "--seed") {
    std::uint64_t seed = 0;
    if (!ParseSeed(value, seed, error)) return false;
    o.seed = seed;
  } else if (name == "--until") {
    double t = 0;
    if (!ParseTime(name, value, t, error)) return false;
    o.until = t;
  } else if (name == "--data-dir") {
    o.dataDir = value;
  } else if (name == "--trace") {
    o.tracePath = value;
  } else if (name == "--script") {
    o.scriptPath = value;
  } else if (name == "--dump") {
    double t = 0;
    if (!ParseTime(name, value, t, error)) return false;
    o.dumpTimes.push_back(t);
  } else if (name == "--autoplay") {
    // Empty here means a bare --autoplay; ParseCommandLine has already refused an entry that was
    // given but empty.
    if (!value.empty() && !IsEntryName(value)) {
      error = "--autoplay: entry " + Quoted(value) + " must be letters and digits only";
      return false;
    }
    o.autoplay = true;
    o.autoplayEntry = value;
  } else if (name == "--screenshot") {
    o.screenshotPath = value;
  } else if (name == "--at") {
    double t = 0;
    if (!ParseTime(name, value, t, error)) return false;
    o.screenshotAt = t;
  } else if (name == "--fullscreen") {
    o.fullscreen = true;
  } else if (name == "--width") {
    if (!ParseSize(name, value, o.width, error)) return false;
  } else if (name == "--height") {
    if (!ParseSize(name, value, o.height, error)) return false;
  } else if (name == "--help") {
    o.help = true;
  } else if (name == "--version") {
    o.version = true;
  }
  return true;
}

// The empty optional marks the failure. A success carries the options and an empty error instead.
CliResult Fail(std::string error) { return CliResult{std::nullopt, std::move(error)}; }

}  // namespace

// The program name must not be in `args`: element 0 is parsed like the rest, and a plain word
// there is an error.
CliResult ParseCommandLine(const std::vector<std::string>& args) {
  Options o;
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Rewritten first so that the rest knows one spelling; "-h --help" therefore counts as a
    // repeated flag.
    if (arg == "-h") arg = "--help";
    // A bare "--" does not end the options here; it is reported as unknown.
    if (!LooksLikeFlag(arg) || arg == "--") {
      if (arg.starts_with("-")) return Fail("unknown option " + Quoted(arg));
      return Fail("unexpected argument " + Quoted(arg) + " (options start with --)");
    }

    const std::size_t eq = arg.find('=');
    // Cuts at the first '=', so --data-dir=a=b gives the value "a=b". Without one, eq is npos and
    // substr returns the whole argument.
    const std::string_view name = arg.substr(0, eq);
    const bool inlineValue = eq != std::string_view::npos;
    const FlagSpec* flag = FindFlag(name);
    if (flag == nullptr) return Fail("unknown option " + Quoted(name));
    // Stores the table's name, not a view of the argument. --dump skips the check because each use
    // adds another time.
    if (flag->name != "--dump" && !seen.insert(flag->name).second) {
      return Fail(std::string(flag->name) + " given more than once");
    }

    std::string value;
    switch (flag->takes) {
      case Takes::Nothing:
        if (inlineValue) return Fail(std::string(name) + " takes no value");
        break;
      case Takes::Value:
        if (inlineValue) {
          value = std::string(arg.substr(eq + 1));
        } else if (i + 1 < args.size() && !LooksLikeFlag(args[i + 1])) {
          // Moving i on consumes the value, so the loop does not take it for an argument of its
          // own.
          value = args[++i];
        } else {
          return Fail(std::string(name) + " needs a value (" + std::string(flag->metavar) + ")");
        }
        // Catches both --trace= and a separate empty argument.
        if (value.empty()) return Fail(std::string(name) + ": value must not be empty");
        break;
      case Takes::OptionalValue:
        if (inlineValue) {
          value = std::string(arg.substr(eq + 1));
          if (value.empty()) return Fail(std::string(name) + ": entry name after '=' must not be empty");
        } else if (i + 1 < args.size() && !LooksLikeFlag(args[i + 1])) {
          value = args[++i];
          if (value.empty()) return Fail(std::string(name) + ": entry name must not be empty");
        }
        break;
    }

    std::string error;
    if (!Apply(o, flag->name, value, error)) return Fail(std::move(error));
  }

  // Both pair checks also apply beside --help: "--help --at 3" is an error.
  if (o.screenshotAt && o.screenshotPath.empty()) return Fail("--at needs --screenshot FILE");
  if (!o.screenshotPath.empty() && !o.screenshotAt) return Fail("--screenshot needs --at T");
  return CliResult{std::move(o), {}};
}

std::string UsageText() {
  std::string text =
      "Usage: kinnoli [options]\n"
      "Options (each also as --flag=VALUE):\n";
  std::size_t column = 0;
  for (const FlagSpec& f : kFlags) {
    // The widest left part sets the column: "--autoplay [ENTRY]" is 10 + 1 + 7 = 18 characters,
    // and shorter ones are padded to that.
    column = std::max(column, f.name.size() + 1 + f.metavar.size());
  }
  for (const FlagSpec& f : kFlags) {
    std::string left = std::string(f.name);
    if (!f.metavar.empty()) left += " " + std::string(f.metavar);
    left.resize(column, ' ');
    text += "  " + left + "  " + std::string(f.help) + "\n";
  }
  return text;
}

// Works out a path without creating or checking it. An empty result means that neither variable
// helped, and callers have to handle it.
std::string DefaultDataDir() {
  auto withoutTrailingSlashes = [](std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path == "/") path.clear();  // so the join below does not double the slash
    return path;
  };
  // Relative XDG paths are invalid by the XDG convention and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An unset, empty or relative value falls through to HOME. "/srv/data//" gives
  // "/srv/data/kinnoli", and "/" gives "/kinnoli".
  if (xdg != nullptr && xdg[0] == '/') return withoutTrailingSlashes(xdg) + "/kinnoli";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return withoutTrailingSlashes(home) + "/.local/share/kinnoli";
  return "";
}

}  // namespace Kinnoli::Headless
