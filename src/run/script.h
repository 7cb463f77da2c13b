// SPDX-License-Identifier: GPL-3.0-or-later
// Timed input scripts for the headless runner: one `at T command ...` per line, parsed to plain data.
//
//   at T click NAME                                   a button, by object name
//   at T tap NAME                                     press and release on an object
//   at T drag NAME to NAME [offset DX DY] [over S]    offset in world units, S seconds (> 0, default 0.5)
//   at T press X Y | move X Y | release X Y           screen pixels, >= 0
//   at T key back
//   at T close                                        the window's close request (kiosk mode ignores it)
//   at T date YYYY-MM-DD                              the device's local day from now on
//   at T quit                                         ends the run, kiosk mode or not
//
// T is game seconds (>= 0). Tokens are separated by whitespace; keywords are lower-case and never
// quoted. A name with spaces goes in double quotes, where \" and \\ are the only escapes. A token
// starting with # (outside quotes) begins a comment to the end of the line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Kinnoli::Headless {

enum class CommandKind { Click, Tap, Drag, Press, Move, Release, KeyBack, Quit, Close, Date };

/// One scripted input. Only the fields of its kind are set; the rest keep their defaults.
struct ScriptCommand {
  double at = 0;           ///< game seconds
  CommandKind kind{};
  std::string name;        ///< click/tap object; drag source
  std::string target;      ///< drag destination object
  float dx = 0, dy = 0;    ///< drag offset from the target's world position, world units
  double over = 0.5;       ///< drag duration, seconds
  float x = 0, y = 0;      ///< press/move/release position, screen pixels
  int year = 0, month = 0, day = 0;  ///< date: the local day
  int line = 0;            ///< 1-based line in the script text
};

/// On success `commands` is stably sorted by `at` and errorLine is 0. On failure `commands` is empty,
/// errorLine is the failing line (-1: the file could not be read) and `error` is a complete one-line
/// message ("line 3: ..."), ready to be prefixed with "script FILE: ".
struct ScriptResult {
  std::vector<ScriptCommand> commands;
  int errorLine = 0;
  std::string error;
  bool ok() const { return errorLine == 0; }
};

/// Parses script text; stops at the first bad line.
ScriptResult ParseScript(std::string_view text);

/// A calendar day written YYYY-MM-DD (years 1970 on, a day the month has); false for anything else.
bool ParseDay(std::string_view text, int& year, int& month, int& day);

/// Reads and parses the file at `path`.
ScriptResult LoadScript(const std::string& path);

}  // namespace Kinnoli::Headless
