// SPDX-License-Identifier: GPL-3.0-or-later
#include "backends/sdl/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace Kinnoli::Sdl {
namespace {

bool IsMusic(const AudioClip& clip) { return std::string_view(clip.name).starts_with("music/"); }

}  // namespace

MixerAudio::~MixerAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  FreeMusic();
  for (auto& [path, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  chunks_.clear();
  Mix_CloseAudio();
}

bool MixerAudio::Open() {
  if (open_) return true;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("no sound device (") + Mix_GetError() + "); the game goes on silent");
    return false;
  }
  Mix_AllocateChannels(kChannels);
  channels_.assign(kChannels, Channel{});
  open_ = true;
  return true;
}

int MixerAudio::MixVolume(float volume) {
  const float v = std::clamp(volume, 0.0f, 1.0f);
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

float MixerAudio::Scale(const AudioSource& source, float volume) {
  // A one-shot's own factor, so it follows later changes of the source's volume.
  return source.volume > 0 ? volume / source.volume : 1.0f;
}

Mix_Chunk* MixerAudio::Chunk(const std::string& path) {
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk)
    Log::Warning("cannot load sound " + path + " (" + Mix_GetError() + "); it stays silent");
  else
    cachedBytes_ += chunk->alen;
  chunks_[path] = chunk;  // a failure is remembered too, so it is reported once
  if (cachedBytes_ > kCacheBudget) Trim(chunk);
  return chunk;
}

void MixerAudio::Trim(const Mix_Chunk* keep) {
  std::vector<const Mix_Chunk*> busy{keep};
  for (int ch = 0; ch < kChannels; ++ch)
    if (Mix_Playing(ch)) busy.push_back(Mix_GetChunk(ch));
  for (auto it = chunks_.begin(); it != chunks_.end() && cachedBytes_ > kCacheBudget / 2;) {
    Mix_Chunk* chunk = it->second;
    if (chunk && std::find(busy.begin(), busy.end(), chunk) == busy.end() && !startedNow_.count(chunk)) {
      cachedBytes_ -= chunk->alen;
      Mix_FreeChunk(chunk);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

int MixerAudio::FreeChannel() const {
  // Prefer a channel that is not some live source's own Play channel, so those stay put.
  int fallback = -1;
  for (int ch = 0; ch < kChannels; ++ch) {
    if (Mix_Playing(ch)) continue;
    const Channel& c = channels_[static_cast<size_t>(ch)];
    if (!c.oneShot && c.source) {
      if (fallback < 0) fallback = ch;
      continue;
    }
    return ch;
  }
  return fallback;
}

void MixerAudio::Play(AudioSource& source, const AudioClip& clip, bool oneShot, float volume) {
  if (!open_ || clip.path.empty()) return;  // a clip known by name only has nothing to play
  if (IsMusic(clip)) {
    PlayMusic(source, clip, volume);
    return;
  }
  Mix_Chunk* chunk = Chunk(clip.path);
  if (!chunk) return;
  if (const long long frame = source.engine().frame(); frame != startFrame_) {
    startFrame_ = frame;
    startedNow_.clear();
  }
  if (!startedNow_.insert(chunk).second) return;  // already started this frame: one copy is enough

  int ch = -1;
  if (!oneShot) {
    for (int i = 0; i < kChannels && ch < 0; ++i) {
      const Channel& c = channels_[static_cast<size_t>(i)];
      if (!c.oneShot && c.source.Get() == &source) ch = i;
    }
    if (ch >= 0) Mix_HaltChannel(ch);  // Play restarts: same channel, from the start
  }
  if (ch < 0) ch = FreeChannel();
  if (ch < 0) {
    Log::Info("all sound channels busy; " + clip.name + " skipped");
    return;
  }
  Channel& c = channels_[static_cast<size_t>(ch)];
  c.source = Ref<AudioSource>(&source);
  c.raw = &source;
  c.oneShot = oneShot;
  c.scale = oneShot ? Scale(source, volume) : 1.0f;
  c.group = SoundLevels::GroupOf(clip.name);
  c.applied = MixVolume(volume * SoundLevels::Gain(c.group));
  Mix_Volume(ch, c.applied);
  if (Mix_PlayChannel(ch, chunk, !oneShot && source.loop ? -1 : 0) < 0)
    Log::Warning("cannot play " + clip.name + " (" + Mix_GetError() + ")");
}

void MixerAudio::PlayMusic(AudioSource& source, const AudioClip& clip, float volume) {
  if (music_.path != clip.path || !music_.stream) {
    Mix_HaltMusic();
    FreeMusic();
    music_.path = clip.path;
    music_.stream = Mix_LoadMUS(clip.path.c_str());
    if (!music_.stream) {
      Log::Warning("cannot load music " + clip.path + " (" + Mix_GetError() + "); it stays silent");
      return;
    }
  }
  music_.source = Ref<AudioSource>(&source);
  music_.raw = &source;
  music_.scale = Scale(source, volume);
  music_.applied = MixVolume(volume * SoundLevels::Gain(SoundLevels::Group::Music));
  Mix_VolumeMusic(music_.applied);
  // Mix_PlayMusic counts plays through the track, not repeats: 1 is once.
  if (Mix_PlayMusic(music_.stream, source.loop ? -1 : 1) != 0)
    Log::Warning("cannot play " + clip.name + " (" + Mix_GetError() + ")");
}

void MixerAudio::FreeMusic() {
  if (music_.stream) Mix_FreeMusic(music_.stream);
  music_ = Music{};
}

void MixerAudio::Stop(AudioSource& source) {
  if (!open_) return;
  for (int ch = 0; ch < kChannels; ++ch) {
    Channel& c = channels_[static_cast<size_t>(ch)];
    if (c.raw != &source || c.source.Get() != &source) continue;
    Mix_HaltChannel(ch);
    c = Channel{};
  }
  if (music_.raw == &source && music_.source.Get() == &source) {
    Mix_HaltMusic();
    music_.source = nullptr;
    music_.raw = nullptr;
  }
}

void MixerAudio::SetVolume(AudioSource& source, float volume) {
  if (!open_) return;
  for (int ch = 0; ch < kChannels; ++ch) {
    Channel& c = channels_[static_cast<size_t>(ch)];
    if (c.source.Get() != &source) continue;
    c.applied = MixVolume(volume * c.scale * SoundLevels::Gain(c.group));
    Mix_Volume(ch, c.applied);
  }
  if (music_.source.Get() == &source) {
    music_.applied = MixVolume(volume * music_.scale * SoundLevels::Gain(SoundLevels::Group::Music));
    Mix_VolumeMusic(music_.applied);
  }
}

void MixerAudio::Poll() {
  if (!open_) return;
  for (int ch = 0; ch < kChannels; ++ch) {
    Channel& c = channels_[static_cast<size_t>(ch)];
    if (!c.raw) continue;
    AudioSource* source = c.source.Get();
    if (!source) {  // destroyed: its sounds end with it
      Mix_HaltChannel(ch);
      c = Channel{};
      continue;
    }
    if (!Mix_Playing(ch)) continue;
    const int want = MixVolume(source->volume * c.scale * SoundLevels::Gain(c.group));
    if (want != c.applied) Mix_Volume(ch, c.applied = want);
  }
  if (music_.raw) {
    if (AudioSource* source = music_.source.Get()) {
      const int want = MixVolume(source->volume * music_.scale * SoundLevels::Gain(SoundLevels::Group::Music));
      if (want != music_.applied) Mix_VolumeMusic(music_.applied = want);
    } else {
      Mix_HaltMusic();
      music_.raw = nullptr;
    }
  }
}

std::vector<int> MixerAudio::ChannelsOf(const AudioSource& source) const {
  std::vector<int> out;
  if (!open_) return out;
  for (int ch = 0; ch < kChannels; ++ch) {
    const Channel& c = channels_[static_cast<size_t>(ch)];
    if (c.raw == &source && c.source.Get() == &source && Mix_Playing(ch)) out.push_back(ch);
  }
  return out;
}

bool MixerAudio::MusicOf(const AudioSource& source) const {
  return open_ && music_.raw == &source && music_.source.Get() == &source && Mix_PlayingMusic();
}

}  // namespace Kinnoli::Sdl
