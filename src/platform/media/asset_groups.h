// SPDX-License-Identifier: GPL-3.0-or-later
// Asynchronous asset loads: a template by reference, or every voice clip carrying a label (a locale code).
//
// The reading (does each clip's file exist, its length) runs on a worker thread; results and callbacks reach
// game code on the main loop, at the start of a frame. A load finishes in the first frame whose game time is
// at least LoadSeconds after it started; the main loop then waits for its worker, so headless runs repeat
// exactly. Loads started in one frame finish in start order.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/audio.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace Kinnoli {

enum class AsyncStatus { None, Running, Succeeded, Failed };

struct AssetLoadState;

/// One load, shared by everyone holding it. A default handle is not a valid load: status None, empty results.
class AssetHandle {
 public:
  AssetHandle() = default;
  /// Wraps a load's shared state (made by AssetGroups only: the state's type is private to it).
  explicit AssetHandle(std::shared_ptr<AssetLoadState> state) : state_(std::move(state)) {}
  bool IsValid() const { return state_ != nullptr; }
  AsyncStatus Status() const;
  bool IsDone() const;
  /// The template's name or the label.
  const std::string& Key() const;
  /// Label loads: the clips, ordered by name; empty unless succeeded.
  const std::vector<ClipRef>& Result() const;
  /// Template loads: the template; empty unless succeeded.
  const Template& Loaded() const;
  /// Why the load failed; empty otherwise.
  const std::string& Error() const;
  /// Runs `callback` on the main loop when the load finishes (at once when it already has). Skipped once
  /// `owner` (a component's Life()) is gone; an empty owner always runs.
  void Completed(std::function<void(const AssetHandle&)> callback, LifeToken owner = {}) const;

 private:
  std::shared_ptr<AssetLoadState> state_;
};

class AssetGroups {
 public:
  /// Loads a template by reference. An empty template fails.
  static AssetHandle LoadTemplateAsync(const Template& reference);
  /// Loads the registered clips labelled `label`: the voice files under <asset root>/voice/<label>/ and
  /// "voice/<label>/<key>" for each Localization entry. Each clip reaches `eachClip` on the main loop, in
  /// order, just before the completion callbacks (skipped once `owner` is gone). A label with no clips fails;
  /// so does a clip whose sound file is missing or unreadable.
  static AssetHandle LoadLabelAsync(const std::string& label, std::function<void(const ClipRef&)> eachClip = {},
                                    LifeToken owner = {});

  /// Where voice packs really download (the web page): `fetched(label)` is asked when a label load starts,
  /// so the download can begin, and in each frame after the load is due; the load finishes in the first
  /// frame it answers true. Unset (everywhere else), the files are always there.
  static void SetLabelFetcher(std::function<bool(const std::string& label)> fetched);
  /// How long a load takes, in game seconds (default 0.2); applies to loads started afterwards.
  static void SetLoadSeconds(double seconds);
  /// Tests: loads of `key` (a template name or a label) fail when they finish.
  static void FailLoadsOf(const std::string& key);
  /// Keys of the loads started so far, in order (tests).
  static std::vector<std::string> StartedLoads();
  /// Default duration, no forced failures, no record of started loads, no fetcher (a new run: tests).
  static void Reset();
};

}  // namespace Kinnoli
