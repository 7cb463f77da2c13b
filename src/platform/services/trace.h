// SPDX-License-Identifier: GPL-3.0-or-later
// The observable record of a run: one JSON object per line, each with the game time "t" and a "kind".
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Kinnoli {

/// One recorded effect. `fields` hold the JSON-encoded values by key, in key order.
struct TraceEvent {
  double t = 0;
  std::string kind;
  std::map<std::string, std::string> fields;
  std::string line;  ///< the full JSON line as written

  /// The field's value with JSON quotes removed (for strings), or "" when absent.
  std::string Text(const std::string& key) const;
};

using TraceParam = std::variant<std::int64_t, std::string>;
using TraceParams = std::vector<std::pair<std::string, TraceParam>>;

/// Process-wide trace sink. Writes to a file when opened and keeps events in memory when recording.
class Trace {
 public:
  /// Opens (truncating) the trace file; returns false when it cannot be created, with the reason in `why`.
  static bool OpenFile(const std::string& path, std::string* why = nullptr);
  /// Closes the file; returns false when a line or the close could not be written (see FileError).
  static bool CloseFile();
  /// Why the open trace file stopped taking lines ("" while every line went out). After the first failed
  /// write no more lines are written, so the file ends in whole lines as far as the disk allowed.
  static std::string FileError();
  /// Keeps every event in memory (tests read them back through Events()).
  static void SetRecording(bool on);
  static const std::vector<TraceEvent>& Events();
  static void Clear();
  /// The clock that stamps each line with game seconds.
  static void SetClock(std::function<double()> clock);

  static void Log(std::string_view level, std::string_view text);
  static void Scene(int index, std::string_view name);
  static void Sound(std::string_view object, std::string_view clip);
  static void Trigger(std::string_view object, std::string_view trigger);
  static void Particles(std::string_view object);
  static void Event(std::string_view name, const TraceParams& params);
  static void Pref(std::string_view key, std::string_view valueJson);
  static void Url(std::string_view url);
  static void Quit();
  /// A tween started on `object`: the property it drives, its target (JSON) and duration.
  static void Tween(std::string_view object, std::string_view property, std::string_view targetJson, double duration);
  /// An object was shown or hidden.
  static void Active(std::string_view object, bool active);

  /// Writes a line of the given kind with already JSON-encoded fields.
  static void Emit(std::string_view kind, const std::vector<std::pair<std::string, std::string>>& fields);
};

}  // namespace Kinnoli
