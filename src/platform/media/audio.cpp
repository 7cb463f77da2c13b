// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/audio.h"

#include <array>
#include <map>
#include <mutex>

#include "platform/core/context.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/trace.h"

namespace Kinnoli {
namespace {
// One per run, shared by the AudioClips methods; each locks `mutex` before it touches `clips`.
struct ClipState {
  std::mutex mutex;
  // Names depends on the map's sorted order.
  std::map<std::string, ClipRef> clips;
};
ClipState& Clips() { return RunContext::Current().Get<ClipState>(); }
}  // namespace

void AudioClips::Register(const std::string& name, float length) {
  auto& c = Clips();
  std::lock_guard lock(c.mutex);
  // A new clip replaces the old one rather than changing it, so a ClipRef handed out earlier keeps
  // its length and path. A name that had a file loses its path here.
  c.clips[name] = std::make_shared<const AudioClip>(AudioClip{name, length, {}});
}

void AudioClips::RegisterFile(const std::string& name, float length, const std::string& path) {
  auto& c = Clips();
  std::lock_guard lock(c.mutex);
  c.clips[name] = std::make_shared<const AudioClip>(AudioClip{name, length, path});
}

ClipRef AudioClips::Get(const std::string& name) {
  {
    auto& c = Clips();
    std::lock_guard lock(c.mutex);
    auto it = c.clips.find(name);
    if (it != c.clips.end()) return it->second;
  }
  // Logged after the inner block has released the mutex, so other threads need not wait for it.
  Log::Warning("Audio clip not found: " + name);
  return nullptr;
}

bool AudioClips::Has(const std::string& name) {
  auto& c = Clips();
  std::lock_guard lock(c.mutex);
  return c.clips.count(name) > 0;
}

std::vector<std::string> AudioClips::Names(std::string_view prefix) {
  auto& c = Clips();
  std::lock_guard lock(c.mutex);
  std::vector<std::string> out;
  // Names sharing a prefix lie together in the sorted map: start at the first name not below
  // `prefix`, stop at the first that lacks it. An empty prefix lists every name.
  for (auto it = c.clips.lower_bound(std::string(prefix)); it != c.clips.end() && it->first.starts_with(prefix); ++it)
    out.push_back(it->first);
  return out;
}

void AudioClips::Clear() {
  auto& c = Clips();
  std::lock_guard lock(c.mutex);
  c.clips.clear();
}

namespace {
// The run's loudness per group of sounds, and --mute.
struct Loudness {
  // Indexed by Group, so a new group needs a larger array and its own High: an element without an
  // initialiser would start as Off.
  std::array<SoundLevels::Level, 3> levels{SoundLevels::Level::High, SoundLevels::Level::High,
                                           SoundLevels::Level::High};
  bool muted = false;
};
Loudness& RunLoudness() { return RunContext::Current().Get<Loudness>(); }
bool Heard(const AudioClip& clip) { return SoundLevels::Gain(SoundLevels::GroupOf(clip.name)) > 0; }
}  // namespace

SoundLevels::Group SoundLevels::GroupOf(std::string_view clipName) {
  if (clipName.starts_with("music/")) return Group::Music;
  if (clipName.starts_with("voice/")) return Group::Voices;
  return Group::Effects;
}

void SoundLevels::Set(Group group, Level level) { RunLoudness().levels[static_cast<size_t>(group)] = level; }
SoundLevels::Level SoundLevels::Get(Group group) { return RunLoudness().levels[static_cast<size_t>(group)]; }
void SoundLevels::SetMuted(bool on) { RunLoudness().muted = on; }
bool SoundLevels::muted() { return RunLoudness().muted; }

float SoundLevels::Gain(Group group) {
  // Muting leaves the levels alone, so they return when it is lifted.
  if (muted()) return 0;
  // Loudness is heard roughly logarithmically: low and medium are about a third and two thirds as loud.
  static constexpr float kGain[] = {0.0f, 0.25f, 0.55f, 1.0f};
  return kGain[static_cast<size_t>(Get(group))];
}

void SoundLevels::Reset() {
  RunLoudness() = {};
}

void AudioSource::Play() {
  if (!clip || !enabledInTree()) return;
  Engine& e = engine();
  // Set before the mute test, so a muted source still counts as playing. A 2.5 second clip started
  // at time 10 plays until 12.5; a loop gets a time the clock will not reach.
  playingUntil_ = loop ? 1e300 : e.time() + clip->length;
  if (mute) return;
  if (Heard(*clip)) Trace::Sound(owner().name, clip->name);
  if (e.audio()) e.audio()->Play(*this, *clip, false, volume);
}

// Leaves playingUntil_ alone, so isPlaying says nothing about one-shots.
void AudioSource::PlayOneShot(const ClipRef& c, float volumeScale) {
  if (!c || !enabledInTree() || mute) return;
  Engine& e = engine();
  if (Heard(*c)) Trace::Sound(owner().name, c->name);
  if (e.audio()) e.audio()->Play(*this, *c, true, volume * volumeScale);
}

void AudioSource::Stop() {
  playingUntil_ = -1;
  if (AudioBackend* backend = engine().audio()) backend->Stop(*this);
}

// Read from the engine's clock, not the backend, so it answers without one too. At the exact end
// time it is already false.
bool AudioSource::isPlaying() const { return engine().time() < playingUntil_; }

}  // namespace Kinnoli
