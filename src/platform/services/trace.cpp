// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <mutex>

#include "platform/core/context.h"
#include "platform/core/json.h"

namespace Kinnoli {
namespace {

struct TraceState {
  std::mutex mutex;  // the analytics worker may log while the main loop traces
  std::FILE* file = nullptr;
  std::string fileError;  // the first write or close failure of the current file
  bool recording = false;
  std::vector<TraceEvent> events;
  std::function<double()> clock;
  ~TraceState() {
    if (file) std::fclose(file);
  }
};

TraceState& State() { return RunContext::Current().Get<TraceState>(); }

std::string TimeText(double t) {
  // Frame times are multiples of 1/60 s; four decimals keep lines short and stable.
  double rounded = std::round(t * 10000.0) / 10000.0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", rounded);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

std::string TraceEvent::Text(const std::string& key) const {
  auto it = fields.find(key);
  if (it == fields.end()) return "";
  const std::string& v = it->second;
  if (v.size() < 2 || v.front() != '"') return v;
  std::string out;
  for (size_t i = 1; i + 1 < v.size(); ++i) {
    if (v[i] == '\\' && i + 2 < v.size()) {
      char n = v[++i];
      switch (n) {
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case 'r': out.push_back('\r'); break;
        default: out.push_back(n);
      }
    } else {
      out.push_back(v[i]);
    }
  }
  return out;
}

bool Trace::OpenFile(const std::string& path, std::string* why) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.fileError.clear();
  s.file = std::fopen(path.c_str(), "w");
  if (!s.file && why) *why = std::strerror(errno);
  return s.file != nullptr;
}

bool Trace::CloseFile() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.file) return s.fileError.empty();
  // Buffered lines meet a full disk only here.
  if (std::fflush(s.file) != 0 && s.fileError.empty()) s.fileError = std::strerror(errno);
  if (std::fclose(s.file) != 0 && s.fileError.empty()) s.fileError = std::strerror(errno);
  s.file = nullptr;
  return s.fileError.empty();
}

std::string Trace::FileError() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.fileError;
}

void Trace::SetRecording(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.recording = on;
}

const std::vector<TraceEvent>& Trace::Events() { return State().events; }

void Trace::Clear() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.events.clear();
}

void Trace::SetClock(std::function<double()> clock) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.clock = std::move(clock);
}

void Trace::Emit(std::string_view kind, const std::vector<std::pair<std::string, std::string>>& fields) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.file && !s.recording) return;
  double t = s.clock ? s.clock() : 0.0;
  std::string line = "{\"t\":" + TimeText(t) + ",\"kind\":" + Json::Quote(kind);
  for (const auto& [k, v] : fields) line += "," + Json::Quote(k) + ":" + v;
  line += "}";
  if (s.file && s.fileError.empty()) {
    line.push_back('\n');
    if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size()) s.fileError = std::strerror(errno);
    line.pop_back();
  }
  if (s.recording) {
    TraceEvent e;
    e.t = t;
    e.kind = std::string(kind);
    for (const auto& [k, v] : fields) e.fields[k] = v;
    e.line = std::move(line);
    s.events.push_back(std::move(e));
  }
}

void Trace::Log(std::string_view level, std::string_view text) {
  Emit("log", {{"level", Json::Quote(level)}, {"text", Json::Quote(text)}});
}
void Trace::Scene(int index, std::string_view name) {
  Emit("scene", {{"index", Json::Number(index)}, {"name", Json::Quote(name)}});
}
void Trace::Sound(std::string_view object, std::string_view clip) {
  Emit("sound", {{"object", Json::Quote(object)}, {"clip", Json::Quote(clip)}});
}
void Trace::Trigger(std::string_view object, std::string_view trigger) {
  Emit("trigger", {{"object", Json::Quote(object)}, {"trigger", Json::Quote(trigger)}});
}
void Trace::Particles(std::string_view object) { Emit("particles", {{"object", Json::Quote(object)}}); }
void Trace::Event(std::string_view name, const TraceParams& params) {
  std::string p = "{";
  bool first = true;
  for (const auto& [k, v] : params) {
    if (!first) p += ",";
    first = false;
    p += Json::Quote(k) + ":";
    if (std::holds_alternative<std::int64_t>(v))
      p += std::to_string(std::get<std::int64_t>(v));
    else
      p += Json::Quote(std::get<std::string>(v));
  }
  p += "}";
  Emit("event", {{"name", Json::Quote(name)}, {"params", p}});
}
void Trace::Pref(std::string_view key, std::string_view valueJson) {
  Emit("pref", {{"key", Json::Quote(key)}, {"value", std::string(valueJson)}});
}
void Trace::Url(std::string_view url) { Emit("url", {{"url", Json::Quote(url)}}); }
void Trace::Quit() { Emit("quit", {}); }
void Trace::Tween(std::string_view object, std::string_view property, std::string_view targetJson, double duration) {
  Emit("tween", {{"object", Json::Quote(object)},
                 {"property", Json::Quote(property)},
                 {"to", std::string(targetJson)},
                 {"duration", Json::Number(duration)}});
}
void Trace::Active(std::string_view object, bool active) {
  Emit("active", {{"object", Json::Quote(object)}, {"active", active ? "true" : "false"}});
}

}  // namespace Kinnoli
