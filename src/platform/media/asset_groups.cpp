// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/asset_groups.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>
#include <system_error>
#include <thread>

#include "platform/core/context.h"
#include "platform/core/engine.h"
#include "platform/services/locale.h"
#include "platform/core/log.h"

namespace Kinnoli {
namespace fs = std::filesystem;

struct AssetLoadCallback {
  std::function<void(const AssetHandle&)> call;
  std::weak_ptr<const bool> owner;
  // An empty weak_ptr reads as expired, so this flag is what lets callbacks without an owner run.
  bool owned = false;
  bool Alive() const { return !owned || !owner.expired(); }
};

// Everything about one load, shared by its handles and, while it waits, by the Pump. Start sets
// the due time and forced failure, and Finish settles the status, fills the results and releases
// the callbacks.
struct AssetLoadState {
  enum class Kind { Template, Label } kind = Kind::Template;
  std::string key;
  Template reference;
  // Engine time from which the load may finish.
  double due = 0;
  bool forceFailure = false;

  AsyncStatus status = AsyncStatus::Running;
  Template result;
  std::vector<ClipRef> clips;
  std::string error;

  std::function<void(const ClipRef&)> eachClip;
  std::weak_ptr<const bool> eachOwner;
  bool eachOwned = false;
  std::vector<AssetLoadCallback> completed;
};

namespace {
constexpr double kDefaultLoadSeconds = 0.2;
// Tolerance for summed frame times: a clock at 0.19999999999 still meets a due time of 0.2 instead
// of waiting another frame.
constexpr double kTimeEpsilon = 1e-9;

// How this run's asset loads go: their time, the ones made to fail (tests), what was started, the fetcher.
struct AssetLoads {
  double loadSeconds = kDefaultLoadSeconds;
  std::set<std::string> failing;
  std::vector<std::string> started;
  std::function<bool(const std::string&)> labelFetcher;
};
AssetLoads& Loads() { return RunContext::Current().Get<AssetLoads>(); }

/// A label's files are on disk (always, unless a fetcher says they are still on their way).
bool Fetched(const AssetLoadState& s) {
  // Asks the fetcher anew on each call. Start relies on that call for its side effect, and
  // Pump::Step for its answer.
  return s.kind != AssetLoadState::Kind::Label || !Loads().labelFetcher || Loads().labelFetcher(s.key);
}

// The accessors return references, so a handle without a load needs an object that outlives the
// call.
const std::vector<ClipRef>& NoClips() {
  static const std::vector<ClipRef> none;
  return none;
}
const Template& NoTemplate() {
  static const Template none;
  return none;
}
const std::string& NoText() {
  static const std::string none;
  return none;
}

/// What a label load reads on its worker: only copies, so the main loop's state is never touched there.
struct LabelWork {
  std::string label;
  std::vector<ClipRef> clips;
  std::string error;

  void Run() {
    // A label's pack is every clip recorded for that locale.
    const std::vector<std::string> names = AudioClips::Names("voice/" + label + "/");
    std::error_code ec;
    for (const auto& name : names) {
      if (!AudioClips::Has(name)) continue;  // cleared meanwhile
      ClipRef clip = AudioClips::Get(name);
      if (!clip) continue;
      // A clip with an empty path has no file to check and is accepted. The error_code overload
      // reports a missing file as false instead of throwing.
      if (!clip->path.empty() && !fs::is_regular_file(clip->path, ec)) {
        error = "the sound file of '" + name + "' is missing: " + clip->path;
        // A label loads whole or not at all: one missing file discards the clips gathered so far.
        clips.clear();
        return;
      }
      clips.push_back(std::move(clip));
    }
    if (clips.empty()) error = "no clips labelled '" + label + "'";
  }
};

// Runs the work on a new thread and blocks until it ends. An exception leaving a thread's function
// would terminate the program, so it is caught there, carried over and turned into text in
// `error`. `failure` is read only after the join, so the threads never touch it at once.
void RunOnWorker(const std::function<void()>& work, std::string& error) {
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  worker.join();
  if (!failure) return;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown failure";
  }
}

// Settles a load in a fixed order: error, then status and result, then the clip steps, then the
// completions. Callbacks therefore see a handle that is already done.
void Finish(const std::shared_ptr<AssetLoadState>& s) {
  if (s->forceFailure) {
    s->error = "failure requested for '" + s->key + "'";
  } else if (s->kind == AssetLoadState::Kind::Template) {
    if (!s->reference) s->error = "the template '" + s->key + "' is not set";
  } else {
    // The pack's contents are taken when it is fetched, so clips registered while it was pending count.
    LabelWork work{s->key, {}, {}};
    RunOnWorker([&] { work.Run(); }, work.error);
    s->clips = std::move(work.clips);
    s->error = std::move(work.error);
    // Work that ended in an exception may have left some clips behind.
    if (!s->error.empty()) s->clips.clear();
  }
  if (s->error.empty()) {
    s->status = AsyncStatus::Succeeded;
    if (s->kind == AssetLoadState::Kind::Template) s->result = s->reference;
  } else {
    s->status = AsyncStatus::Failed;
    Log::Warning("Asset load '" + s->key + "' failed: " + s->error);
  }

  if (s->status == AsyncStatus::Succeeded && s->eachClip)
    for (const auto& clip : s->clips) {
      // Checked before each clip because a step can destroy the owner. All steps share that owner,
      // so the rest are skipped too.
      if (s->eachOwned && s->eachOwner.expired()) break;
      // A step that throws a std::exception is logged and the next clip still gets its turn; the
      // load stays Succeeded.
      try {
        s->eachClip(clip);
      } catch (const std::exception& e) {
        Log::Error("Asset load '" + s->key + "': a step for '" + clip->name + "' failed: " + e.what());
      }
    }
  // Handles may keep this state for long, so the callback and whatever it captured are released
  // now.
  s->eachClip = nullptr;
  // Moved out so the loop runs over a list nobody else changes. A callback added from inside the
  // loop finds the load done and runs at once in Completed.
  auto callbacks = std::move(s->completed);
  s->completed.clear();
  const AssetHandle handle(s);
  for (auto& c : callbacks) {
    if (!c.Alive() || !c.call) continue;
    try {
      c.call(handle);
    } catch (const std::exception& e) {
      Log::Error("Asset load '" + s->key + "': a completion step failed: " + e.what());
    }
  }
}

/// Finishes the loads of one main loop. It lives in that engine's frame-start hook, so it (and every load
/// still pending in it) goes away with the engine.
struct Pump {
  Engine* engine = nullptr;
  std::vector<std::shared_ptr<AssetLoadState>> pending;

  void Step() {
    if (pending.empty()) return;
    const double now = engine->time();
    std::vector<std::shared_ptr<AssetLoadState>> due;
    std::vector<std::shared_ptr<AssetLoadState>> waiting;
    // The time is tested first, so here the fetcher is asked only about loads that are due. Both
    // lists keep start order.
    for (auto& s : pending) (now >= s->due - kTimeEpsilon && Fetched(*s) ? due : waiting).push_back(std::move(s));
    // Put back before any Finish runs; otherwise loads started by callbacks would be overwritten.
    // Those wait for a later Step.
    pending = std::move(waiting);
    for (auto& s : due) Finish(s);  // may start new loads: they join `pending`
  }
};

// The pump of the run's engine: loads finish on its frames.
struct LoadPump {
  // Weak because the engine's hook owns the pump; this slot must not keep it alive after the
  // engine.
  std::weak_ptr<Pump> pump;
  Engine* pumpEngine = nullptr;
};
LoadPump& PumpSlot() { return RunContext::Current().Get<LoadPump>(); }

// Adds a hook only when the run has no live pump for this engine, so later loads share one. The
// engine pointer is compared as well, since a pump still alive may belong to another engine.
std::shared_ptr<Pump> PumpOf(Engine& engine) {
  std::shared_ptr<Pump> pump = PumpSlot().pump.lock();
  if (pump && PumpSlot().pumpEngine == &engine) return pump;
  pump = std::make_shared<Pump>();
  pump->engine = &engine;
  engine.AddFrameStartHook([pump] { pump->Step(); });
  PumpSlot().pump = pump;
  PumpSlot().pumpEngine = &engine;
  return pump;
}

// Records the key even if the load then fails. Forced failure is decided here, so a later
// FailLoadsOf does not affect loads already pending.
AssetHandle Start(std::shared_ptr<AssetLoadState> s) {
  Loads().started.push_back(s->key);
  s->forceFailure = Loads().failing.count(s->key) > 0;
  Engine* engine = RunContext::Current().engine();
  // Without an engine no frame would ever finish the load, so it fails at once. Callbacks added
  // through the handle then run immediately.
  if (!engine) {
    s->status = AsyncStatus::Failed;
    s->error = "no main loop is running";
    Log::Warning("Asset load '" + s->key + "' failed: " + s->error);
    return AssetHandle(s);
  }
  // Fixed at the start: a load begun at 1.0 with 0.2 seconds is due at 1.2, even if SetLoadSeconds
  // changes later.
  s->due = engine->time() + Loads().loadSeconds;
  // The answer is ignored, because the load waits for the pump either way.
  Fetched(*s);  // a fetcher starts the download now
  PumpOf(*engine)->pending.push_back(s);
  return AssetHandle(s);
}

}  // namespace

// ---------------------------------------------------------------- AssetHandle

AsyncStatus AssetHandle::Status() const { return state_ ? state_->status : AsyncStatus::None; }
bool AssetHandle::IsDone() const {
  return state_ && (state_->status == AsyncStatus::Succeeded || state_->status == AsyncStatus::Failed);
}
const std::string& AssetHandle::Key() const { return state_ ? state_->key : NoText(); }
const std::vector<ClipRef>& AssetHandle::Result() const { return state_ ? state_->clips : NoClips(); }
const Template& AssetHandle::Loaded() const { return state_ ? state_->result : NoTemplate(); }
const std::string& AssetHandle::Error() const { return state_ ? state_->error : NoText(); }

void AssetHandle::Completed(std::function<void(const AssetHandle&)> callback, LifeToken owner) const {
  // A handle without a load drops the callback, as nothing would ever complete it.
  if (!state_ || !callback) return;
  AssetLoadCallback c{std::move(callback), owner, owner != nullptr};
  if (!IsDone()) {
    state_->completed.push_back(std::move(c));
    return;
  }
  if (c.Alive()) c.call(*this);
}

// ---------------------------------------------------------------- AssetGroups

AssetHandle AssetGroups::LoadTemplateAsync(const Template& reference) {
  auto s = std::make_shared<AssetLoadState>();
  s->kind = AssetLoadState::Kind::Template;
  s->key = reference.name;
  s->reference = reference;
  return Start(std::move(s));
}

// `owner` guards only the clip steps; each completion callback brings its own owner.
AssetHandle AssetGroups::LoadLabelAsync(const std::string& label, std::function<void(const ClipRef&)> eachClip,
                                        LifeToken owner) {
  auto s = std::make_shared<AssetLoadState>();
  s->kind = AssetLoadState::Kind::Label;
  s->key = label;
  s->eachClip = std::move(eachClip);
  s->eachOwner = owner;
  s->eachOwned = owner != nullptr;
  return Start(std::move(s));
}

void AssetGroups::SetLabelFetcher(std::function<bool(const std::string& label)> fetched) {
  Loads().labelFetcher = std::move(fetched);
}
// Negative times become 0, and even then a load waits for the pump's next step.
void AssetGroups::SetLoadSeconds(double seconds) { Loads().loadSeconds = std::max(0.0, seconds); }
void AssetGroups::FailLoadsOf(const std::string& key) { Loads().failing.insert(key); }
std::vector<std::string> AssetGroups::StartedLoads() { return Loads().started; }

// Pending loads stay queued with their due time and forced failure, but without a fetcher their
// labels now count as fetched.
void AssetGroups::Reset() {
  Loads().loadSeconds = kDefaultLoadSeconds;
  Loads().failing.clear();
  Loads().started.clear();
  Loads().labelFetcher = nullptr;
}

}  // namespace Kinnoli
