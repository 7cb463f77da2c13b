// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/session.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "run/autoplay.h"
#include "run/script.h"
#include "run/stop_signals.h"
#include "platform/services/analytics.h"
#include "platform/media/audio.h"
#include "platform/services/device.h"
#include "platform/services/disk_writer.h"
#include "platform/core/context.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/services/profiles.h"
#include "platform/services/system_settings.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/services/trace.h"
#include "platform/core/ui.h"
#include "platform/core/utf8.h"

namespace Kinnoli::Headless {
namespace {

namespace fs = std::filesystem;

constexpr double kTimeEpsilon = 1e-9;  // frame times are sums of 1/60; compare with a little slack

/// Plays the script's commands as their times come due, each at the start of a frame.
class ScriptPlayer {
 public:
  ScriptPlayer(Engine& engine, std::vector<ScriptCommand> commands)
      : engine_(engine), gestures_(engine), commands_(std::move(commands)) {}

  void Step() {
    gestures_.Step();
    const double now = engine_.time();
    while (next_ < commands_.size() && commands_[next_].at <= now + kTimeEpsilon) Fire(commands_[next_++]);
  }

 private:
  SceneObject* Resolve(const ScriptCommand& c, const std::string& name) {
    SceneObject* o = SceneObject::FindByName(name);
    if (!o)
      Log::Warning("script line " + std::to_string(c.line) + ": no active object " + Utf8::QuotedName(name));
    return o;
  }
  Vec2 Screen(Vec3 world) const { return WorldToScreen(engine_, world); }

  void Fire(const ScriptCommand& c) {
    switch (c.kind) {
      case CommandKind::Click: {
        SceneObject* o = Resolve(c, c.name);
        if (!o) return;
        if (!o->Get<Button>()) {
          Log::Warning("script line " + std::to_string(c.line) + ": " + Utf8::QuotedName(c.name) + " has no button");
          return;
        }
        gestures_.Click(Screen(o->transform.position()));
        return;
      }
      case CommandKind::Tap: {
        if (SceneObject* o = Resolve(c, c.name)) gestures_.Tap(Screen(PressPoint(*o)));
        return;
      }
      case CommandKind::Drag: {
        SceneObject* from = Resolve(c, c.name);
        SceneObject* to = Resolve(c, c.target);
        if (!from || !to) return;
        const Vec3 end = to->transform.position() + Vec3{c.dx, c.dy, 0};
        gestures_.Drag(Screen(PressPoint(*from)), Screen(end), c.over);
        return;
      }
      case CommandKind::Press: engine_.QueuePointer({PointerEvent::Phase::Press, {c.x, c.y}}); return;
      case CommandKind::Move: engine_.QueuePointer({PointerEvent::Phase::Move, {c.x, c.y}}); return;
      case CommandKind::Release: engine_.QueuePointer({PointerEvent::Phase::Release, {c.x, c.y}}); return;
      case CommandKind::KeyBack: engine_.QueueKey(Key::Back); return;
      case CommandKind::Quit: App::Quit(); return;
      case CommandKind::Close: App::CloseRequested(); return;
      case CommandKind::Date: LocalDate::Override(LocalDate{c.year, c.month, c.day}); return;
    }
  }

  Engine& engine_;
  Gestures gestures_;
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
};

constexpr double kStuckAfter = 120;   // game seconds without anything to press: the scene is stuck
constexpr double kStuckCheck = 0.5;   // how often that is looked at

/// Resident memory of this process in KiB, from /proc (0 where there is none).
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * (static_cast<long>(sysconf(_SC_PAGESIZE)) / 1024);
}

/// One "stats" line on stdout and in the trace: the counts a soak compares from one menu to the next.
void ReportStats(const Engine& e, int games) {
  const long rss = ResidentKiB();
  const int objects = e.objectCount(), routines = e.routineCount(), tweens = e.tweenCount();
  const std::string scene = e.activeScene().name;
  std::cout << "kinnoli: stats games=" << games << " rss_kb=" << rss << " objects=" << objects
            << " routines=" << routines << " tweens=" << tweens << " scene=\"" << scene << "\"\n";
  std::cout.flush();
  Trace::Emit("stats", {{"games", std::to_string(games)},
                        {"rss_kb", std::to_string(rss)},
                        {"objects", std::to_string(objects)},
                        {"routines", std::to_string(routines)},
                        {"tweens", std::to_string(tweens)}});
}

/// Logs an error once per stretch in which the scene has had nothing to press for kStuckAfter seconds.
class StuckWatch {
 public:
  void Check(const Engine& e) {
    const double now = e.time();
    if (now < nextCheck_) return;
    nextCheck_ = now + kStuckCheck;
    if (e.activeScene().name != scene_ || e.AcceptsPresses()) {
      scene_ = e.activeScene().name;
      since_ = now;
      told_ = false;
      return;
    }
    if (!told_ && now - since_ >= kStuckAfter) {
      told_ = true;
      Log::Error("nothing to press for " + std::to_string(static_cast<int>(kStuckAfter)) + " s in scene \"" +
                 scene_ + "\"");
    }
  }

 private:
  std::string scene_;
  double since_ = 0, nextCheck_ = 0;
  bool told_ = false;
};

const char* SignalName(int signo) {
  switch (signo) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
  }
  return "a signal";
}

std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
         static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

struct Session::State {
  // Members go in reverse order: the engine's teardown still saves, the writer then finishes the saves,
  // and the lock is let go of last.
  std::unique_ptr<DataFolderClaim> claim;
  std::unique_ptr<DiskWriter> writer;
  Options options;
  std::unique_ptr<Profiles> profiles;  // the shared store and the chosen child's
  std::unique_ptr<AnalyticsService> service;
  std::unique_ptr<Engine> engine;
  std::optional<ScriptPlayer> player;
  std::optional<Autoplayer> autoplayer;
  std::vector<bool> dumped;
  StuckWatch stuck;
  int reported = -1;  // games count of the last stats line
  bool traceFailureTold = false;
  bool closed = false;
  int closeStatus = 0;

  /// Once: the trace stopped taking lines. The run goes on (it may be a child's game); it ends non-zero.
  /// Paths in messages are printed through Utf8::OneLine: they come from the command line.
  void TellTraceFailure() {
    if (traceFailureTold || options.tracePath.empty()) return;
    const std::string why = Trace::FileError();
    if (why.empty()) return;
    traceFailureTold = true;
    std::cerr << "kinnoli: cannot write trace " << Utf8::OneLine(options.tracePath) << ": " << why << "\n";
  }
};

DataFolderClaim::DataFolderClaim() = default;
DataFolderClaim::~DataFolderClaim() {
  if (fd_ >= 0) ::close(fd_);
}

// An flock on a file in the data folder: two games on one folder would each save over the other's
// stickers and play time. The kernel lets go of it when the process ends, however it ends.
std::unique_ptr<DataFolderClaim> DataFolderClaim::Take(const Options& options, int& status) {
  status = 2;
  const std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  if (dataDir.empty()) {
    std::cerr << "kinnoli: no data folder: pass --data-dir, or set XDG_DATA_HOME or HOME\n";
    return nullptr;
  }
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!ec && !fs::is_directory(dataDir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    std::cerr << "kinnoli: cannot create data folder " << Utf8::OneLine(dataDir) << ": " << ec.message() << "\n";
    return nullptr;
  }
  std::unique_ptr<DataFolderClaim> claim(new DataFolderClaim());
  claim->dir_ = dataDir;
  const fs::path file = fs::path(dataDir) / "kinnoli.lock";
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  int openErr = errno;
  // A read-only folder can still be locked through a lock file that is already there.
  if (fd < 0 && (openErr == EROFS || openErr == EACCES)) {
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // No lock file there: the reason is still that the folder takes no new file.
    if (fd < 0 && errno != ENOENT) openErr = errno;
  }
  if (fd < 0) {
    claim->unlockable_ = std::strerror(openErr);
    status = 0;
    return claim;
  }
  int rc = 0;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    claim->fd_ = fd;
    status = 0;
    return claim;
  }
  const int err = errno;
  ::close(fd);
  if (err == EWOULDBLOCK) {
    std::cerr << "kinnoli: the game is already running on the data folder " << Utf8::OneLine(dataDir)
              << " (close it first, or pass another --data-dir)\n";
    status = 3;
    return nullptr;
  }
  claim->unlockable_ = std::strerror(err);
  status = 0;
  return claim;
}

std::optional<std::vector<std::string>> MenuEntries(const std::function<void(Engine&)>& registerScenes) {
  // A context of its own: the look leaves nothing behind in the run's.
  RunContext look;
  Engine engine;
  registerScenes(engine);
  if (!engine.SceneExists("MainMenu")) return std::nullopt;
  engine.BootNamed("MainMenu");  // built, not started: its first frame would write the preferences
  return BuiltEntries();
}

std::unique_ptr<Session> Session::Start(const Options& options,
                                        const std::function<void(Engine&)>& registerScenes, int& status,
                                        std::unique_ptr<DataFolderClaim> claim) {
  status = 2;
  // Everything that can be wrong with the arguments is found before the game (or the trace) is touched.
  std::vector<ScriptCommand> script;
  if (!options.scriptPath.empty()) {
    ScriptResult parsed = LoadScript(options.scriptPath);
    if (!parsed.ok()) {
      std::cerr << "kinnoli: script " << Utf8::OneLine(options.scriptPath) << ": " << parsed.error << "\n";
      return nullptr;
    }
    script = std::move(parsed.commands);
  }
  // An entry the menu does not have would leave autoplay with nothing to do, for ever.
  if (!options.autoplayEntry.empty()) {
    const auto entries = MenuEntries(registerScenes);
    if (entries && std::find(entries->begin(), entries->end(), options.autoplayEntry) == entries->end()) {
      std::cerr << "kinnoli: --autoplay: " << Utf8::QuotedName(options.autoplayEntry)
                << " is not a built menu entry (kinnoli --list-entries prints them)\n";
      return nullptr;
    }
  }

  if (!claim) claim = DataFolderClaim::Take(options, status);
  if (!claim) return nullptr;
  status = 2;
  const std::string dataDir = claim->dir_;
  auto s = std::make_unique<State>();
  s->claim = std::move(claim);

  // Saves and appends leave the frame: the window never waits on the disk.
  s->writer = std::make_unique<DiskWriter>();
  s->profiles = std::make_unique<Profiles>(dataDir, s->writer.get());
  std::string profilesWhy;
  const bool layout = s->profiles->Open(profilesWhy);
  int child = s->profiles->last();
  if (!options.profile.empty()) {
    const std::optional<int> named = s->profiles->Match(options.profile);
    if (!named) {
      std::cerr << "kinnoli: --profile: no child " << Utf8::QuotedName(options.profile) << " in "
                << Utf8::OneLine(dataDir) << " (children:";
      int n = 0;
      for (const ChildProfile& c : s->profiles->children())
        std::cerr << " " << ++n << (c.name.empty() ? "" : " " + Utf8::QuotedName(c.name));
      std::cerr << ")\n";
      return nullptr;
    }
    child = *named;
  }

  std::string traceWhy;
  if (!options.tracePath.empty() && !Trace::OpenFile(options.tracePath, &traceWhy)) {
    std::cerr << "kinnoli: cannot write trace " << Utf8::OneLine(options.tracePath) << ": " << traceWhy << "\n";
    return nullptr;
  }
  status = 0;
  if (!s->claim->unlockable_.empty())
    Log::Warning("cannot lock the data folder " + dataDir + " (" + s->claim->unlockable_ +
                 "); a second copy of the game on it would not be noticed");
  if (!layout) Log::Warning("Profiles: " + profilesWhy + "; this run keeps one store for everything");
  // The lines above and the services' own name their parts; this one tells a parent what it means.
  if (::access(dataDir.c_str(), W_OK | X_OK) != 0)
    Log::Warning("Progress cannot be saved in " + dataDir + " (" + std::strerror(errno) +
                 "): the games play on, but new stickers and changed settings are lost when the game "
                 "closes. Pass --data-dir with a folder the game may write to.");

  const std::uint64_t seed = options.seed.value_or(ClockSeed());
  if (!options.seed) std::cerr << "kinnoli: seed " << seed << "\n";  // so the run can be replayed
  Random::Seed(seed);
  Log::SetConsoleLevel(LogLevel::Warning);

  s->options = options;
  App::SetDataDirectory(dataDir);
  AnalyticsOptions analyticsOptions;
  analyticsOptions.eventFile = fs::path(dataDir) / "analytics.jsonl";
  analyticsOptions.writer = s->writer.get();
  s->service = std::make_unique<AnalyticsService>(analyticsOptions);

  // Made after the store and the service and torn down before them: its teardown may still reach them.
  s->engine = std::make_unique<Engine>();
  s->profiles->Choose(child);
  Prefs::UseShared(layout ? &s->profiles->sharedStore() : nullptr);
  Profiles::Use(s->profiles.get());
  s->profiles->picked = !options.profile.empty();
  s->profiles->holdTapMode = options.tapMode;
  // The computer's own settings lie under this user's (defaults and locks): read once, before any is asked.
  SystemSettings::Use(SystemSettings::Read(SystemSettings::DefaultPath()));
  if (const SystemSettings& system = SystemSettings::Current(); !system.empty())
    Log::Info("System settings: " + std::to_string(system.size()) + " from " + system.source() + ", " +
              std::to_string(system.lockedCount()) + " of them locked.");
  Analytics::Use(s->service.get());
  s->engine->SetScreenSize(options.width, options.height);
  if (options.kiosk) App::SetKioskMode(true);
  if (options.kiosk || options.noKiosk) App::HoldKioskMode(true);
  if (options.mute) SoundLevels::SetMuted(true);
  if (options.tapMode) Input::SetTapMode(true);
  if (options.date) LocalDate::Override(*options.date);
  registerScenes(*s->engine);
  // A run as a named child says so; a run with one child and no --profile traces as it always has.
  if (!options.profile.empty()) s->profiles->TraceChosen();

  State* st = s.get();
  if (!script.empty()) st->player.emplace(*st->engine, std::move(script));
  if (options.autoplay) {
    st->autoplayer.emplace(*st->engine, options.autoplayEntry);
    // A cycle through the entries reports and stops at the menu, where every game's objects are gone;
    // one named game reports and stops at its game over.
    const bool cycling = options.autoplayEntry.empty();
    auto milestone = [st](int games) {
      const Options& o = st->options;
      if (o.reportEvery > 0 && games % o.reportEvery == 0 && games != st->reported) {
        st->reported = games;
        ReportStats(*st->engine, games);
      }
      if (o.games && games >= *o.games) App::Quit();
    };
    if (cycling) st->autoplayer->onMenu = milestone;
    else st->autoplayer->onGameOver = [milestone](const std::string&, int games) { milestone(games); };
  }
  st->engine->AddFrameStartHook([st] {
    if (st->player) st->player->Step();
    if (st->autoplayer) st->autoplayer->Step();
  });

  st->dumped.assign(options.dumpTimes.size(), false);
  // The kill test wants saves so frequent that many of its kills land inside one.
  const bool saveEveryFrame = std::getenv("KINNOLI_SAVE_EVERY_FRAME") != nullptr;
  st->engine->AddFrameEndHook([st, saveEveryFrame] {
    Engine& e = *st->engine;
    if (saveEveryFrame) {
      Prefs::Store().MarkDirty();
      Prefs::Save();
    }
    // Headless runs wait for this frame's writes, so what they report lands on the same frame every
    // run; the window goes on and hears of them a frame or so later.
    if (st->options.headless) st->writer->Wait();
    st->writer->Report();
    st->TellTraceFailure();
    // Completing the analytics check on game time keeps runs repeatable.
    st->service->AdvanceTo(e.time());
    st->stuck.Check(e);
    for (size_t i = 0; i < st->dumped.size(); ++i) {
      if (st->dumped[i] || e.time() < st->options.dumpTimes[i] - kTimeEpsilon) continue;
      st->dumped[i] = true;
      e.DumpTree(std::cout);
      std::cout.flush();
    }
  });
  return std::unique_ptr<Session>(new Session(std::move(s)));
}

Session::Session(std::unique_ptr<State> state) : state_(std::move(state)) {}

Session::~Session() { Close(); }

int Session::Close() {
  State& s = *state_;
  if (s.closed) return s.closeStatus;
  s.closed = true;
  Prefs::Save();
  s.profiles->Save();
  s.TellTraceFailure();
  // Closed while the engine still stamps lines with its clock; its teardown writes nothing more.
  if (!Trace::CloseFile()) s.TellTraceFailure();
  if (s.traceFailureTold) s.closeStatus = 1;
  s.player.reset();
  s.autoplayer.reset();
  s.engine.reset();  // its components' last words may still save
  // Process-wide device state a script or the flags set lasts for this run only.
  App::SetKioskMode(false);
  App::HoldKioskMode(false);
  App::SetScreenSaverAllowed(false);
  Input::SetTapMode(false);
  SoundLevels::Reset();
  LocalDate::Override(std::nullopt);
  Prefs::Use(nullptr);
  Prefs::UseShared(nullptr);
  Profiles::Use(nullptr);
  SystemSettings::Use({});
  Analytics::Use(nullptr);
  s.service.reset();  // hands its last lines to the writer
  s.writer->Wait();
  s.writer->Report();
  return s.closeStatus;
}

Engine& Session::engine() { return *state_->engine; }

bool Session::Reached(double seconds) const { return state_->engine->time() >= seconds - kTimeEpsilon; }

bool Session::Finished() {
  Engine& e = *state_->engine;
  if (const int signo = StopSignal(); signo != 0 && !e.quitRequested) {
    Log::Info(std::string("stopping on ") + SignalName(signo) + "; saving");
    App::Quit();
  }
  return e.quitRequested || (state_->options.until && Reached(*state_->options.until));
}

}  // namespace Kinnoli::Headless
