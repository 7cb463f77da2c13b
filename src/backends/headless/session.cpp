#include "backends/headless/session.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "backends/headless/autoplay.h"
#include "backends/headless/script.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/trace.h"
#include "platform/ui.h"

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
      Log::Warning("script line " + std::to_string(c.line) + ": no active object \"" + name + "\"");
    return o;
  }
  Vec2 Screen(Vec3 world) const { return WorldToScreen(engine_, world); }

  void Fire(const ScriptCommand& c) {
    switch (c.kind) {
      case CommandKind::Click: {
        SceneObject* o = Resolve(c, c.name);
        if (!o) return;
        if (!o->Get<Button>()) {
          Log::Warning("script line " + std::to_string(c.line) + ": \"" + c.name + "\" has no button");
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

std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
         static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

struct Session::State {
  Options options;
  std::unique_ptr<PreferenceStore> store;
  std::unique_ptr<AnalyticsService> service;
  std::unique_ptr<Engine> engine;
  std::optional<ScriptPlayer> player;
  std::optional<Autoplayer> autoplayer;
  std::vector<bool> dumped;
  StuckWatch stuck;
  int reported = -1;  // games count of the last stats line
};

std::unique_ptr<Session> Session::Start(const Options& options,
                                        const std::function<void(Engine&)>& registerScenes, int& status) {
  status = 2;
  // Everything that can be wrong with the arguments is found before the game (or the trace) is touched.
  std::vector<ScriptCommand> script;
  if (!options.scriptPath.empty()) {
    ScriptResult parsed = LoadScript(options.scriptPath);
    if (!parsed.ok()) {
      std::cerr << "kinnoli: script " << options.scriptPath << ": " << parsed.error << "\n";
      return nullptr;
    }
    script = std::move(parsed.commands);
  }

  const std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  if (dataDir.empty()) {
    std::cerr << "kinnoli: no data folder: pass --data-dir, or set XDG_DATA_HOME or HOME\n";
    return nullptr;
  }
  {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!ec && !fs::is_directory(dataDir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
      std::cerr << "kinnoli: cannot create data folder " << dataDir << ": " << ec.message() << "\n";
      return nullptr;
    }
  }

  if (!options.tracePath.empty() && !Trace::OpenFile(options.tracePath)) {
    std::cerr << "kinnoli: cannot write trace " << options.tracePath << "\n";
    return nullptr;
  }
  status = 0;

  const std::uint64_t seed = options.seed.value_or(ClockSeed());
  if (!options.seed) std::cerr << "kinnoli: seed " << seed << "\n";  // so the run can be replayed
  Random::Seed(seed);
  Log::SetConsoleLevel(LogLevel::Warning);

  auto s = std::make_unique<State>();
  s->options = options;
  App::SetDataDirectory(dataDir);
  s->store = std::make_unique<PreferenceStore>(fs::path(dataDir) / "prefs.txt");
  AnalyticsOptions analyticsOptions;
  analyticsOptions.eventFile = fs::path(dataDir) / "analytics.jsonl";
  // The check completes on game time in the window too, so a seeded run repeats there as well.
  analyticsOptions.simulatedClock = true;
  s->service = std::make_unique<AnalyticsService>(analyticsOptions);

  // Made after the store and the service and torn down before them: its teardown may still reach them.
  s->engine = std::make_unique<Engine>();
  s->store->Load();
  Prefs::Use(s->store.get());
  Analytics::Use(s->service.get());
  s->engine->SetScreenSize(options.width, options.height);
  if (options.kiosk) App::SetKioskMode(true);
  if (options.mute) SoundLevels::SetMuted(true);
  if (options.tapMode) Input::SetTapMode(true);
  if (options.date) LocalDate::Override(*options.date);
  registerScenes(*s->engine);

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
      st->store->MarkDirty();
      st->store->Save();
    }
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

Session::~Session() {
  Prefs::Save();
  // Closed while the engine still stamps lines with its clock; its teardown writes nothing more.
  Trace::CloseFile();
  state_->player.reset();
  state_->autoplayer.reset();
  state_->engine.reset();
  // Process-wide device state a script or the flags set lasts for this run only.
  App::SetKioskMode(false);
  App::SetScreenSaverAllowed(false);
  Input::SetTapMode(false);
  SoundLevels::Reset();
  LocalDate::Override(std::nullopt);
  Prefs::Use(nullptr);
  Analytics::Use(nullptr);
}

Engine& Session::engine() { return *state_->engine; }

bool Session::Reached(double seconds) const { return state_->engine->time() >= seconds - kTimeEpsilon; }

bool Session::Finished() const {
  return state_->engine->quitRequested || (state_->options.until && Reached(*state_->options.until));
}

}  // namespace Kinnoli::Headless
