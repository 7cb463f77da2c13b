// SPDX-License-Identifier: GPL-3.0-or-later
// Command-line options of the kinnoli executable: parsing, usage text and the default data folder.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/device.h"

namespace Kinnoli::Headless {

/// Everything the command line can set. Empty strings and empty optionals mean "not given".
struct Options {
  bool headless = false;                ///< simulated clock, no window, no sound device
  std::optional<std::uint64_t> seed;    ///< fixes every random draw; unset: the caller seeds from the clock
  std::optional<double> until;          ///< stop at this game time, seconds (>= 0)
  std::string dataDir;                  ///< preference store + analytics folder; "" means DefaultDataDir()
  std::string profile;                  ///< the child to play as, by name or number; "" = the last chosen
  std::string tracePath;                ///< JSON-lines trace output
  std::string scriptPath;               ///< timed input script
  std::vector<double> dumpTimes;        ///< game seconds at which to print the scene tree, in the order given
  bool autoplay = false;                ///< play like a child
  std::string autoplayEntry;            ///< letters/digits only, "" when no entry was named
  std::optional<int> games;             ///< autoplay: stop after this many games over (1..10^9)
  int reportEvery = 0;                  ///< autoplay: a stats line every this many games over; 0 = none
  bool listEntries = false;             ///< caller prints the built menu entries and exits 0
  std::string screenshotPath;           ///< PNG written at screenshotAt (window build)
  std::optional<double> screenshotAt;   ///< game seconds; set exactly when screenshotPath is
  bool fullscreen = false;
  bool kiosk = false;                   ///< kiosk mode for the run, whatever the stored switch says
  bool noKiosk = false;                 ///< no kiosk mode for the run, whatever the stored switch says
  bool mute = false;                    ///< no sound for the run; the stored loudness is kept
  bool tapMode = false;                 ///< play by tapping for the run, whatever the stored switch says
  std::optional<LocalDate> date;        ///< the device's local day for the run; unset: the clock's
  int width = 1280;                     ///< pixels, 16..16384
  int height = 720;                     ///< pixels, 16..16384
  bool help = false;                    ///< caller prints UsageText() and exits 0
  bool version = false;                 ///< caller prints the version and exits 0
};

/// Exactly one of the two is meaningful: `options` on success, otherwise a one-line `error` naming the flag.
struct CliResult {
  std::optional<Options> options;
  std::string error;
};

/// Parses the arguments after argv[0]. Accepts `--flag VALUE` and `--flag=VALUE`; every flag except
/// --dump may appear at most once. Reads no environment (see DefaultDataDir) and prints nothing.
CliResult ParseCommandLine(const std::vector<std::string>& args);

/// Multi-line usage: every flag with a one-line explanation, in two groups (playing, testing), ending in
/// a newline.
std::string UsageText();

/// "kinnoli VERSION" and a newline, VERSION as the build was configured.
std::string VersionText();

/// What follows a bad command line's message: one line pointing to --help.
std::string SeeHelpText();

/// `$XDG_DATA_HOME/kinnoli`, else `$HOME/.local/share/kinnoli`; "" when neither is usable.
/// An empty or relative XDG_DATA_HOME and an empty HOME count as unset.
std::string DefaultDataDir();

}  // namespace Kinnoli::Headless
