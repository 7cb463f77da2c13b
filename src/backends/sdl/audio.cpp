// SPDX-License-Identifier: GPL-3.0-or-later
#include "backends/sdl/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace Kinnoli::Sdl {
namespace {

// Decided by the clip's name, not its path: "music/lake" goes to the mixer's single music stream,
// other names to a cached chunk on a channel.
bool IsMusic(const AudioClip& clip) { return std::string_view(clip.name).starts_with("music/"); }

}  // namespace

// The post-mix hook goes first, since it holds a pointer to this object and runs on the audio
// thread. Playback is halted before its data is freed, and the mixer closes last because the frees
// still need it. Failed loads left null entries in chunks_.
MixerAudio::~MixerAudio() {
  if (!open_) return;
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  FreeMusic();
  for (auto& [path, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  chunks_.clear();
  Mix_CloseAudio();
}

// After a failure open_ stays false, and Play, Stop, SetVolume and Poll then return at once, so
// callers need not ask first.
bool MixerAudio::Open() {
  if (open_) return true;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("no sound device (") + Mix_GetError() + "); the game goes on silent");
    return false;
  }
  Mix_AllocateChannels(kChannels);
  channels_.assign(kChannels, Channel{});
  int rate = 44100, channels = 2;
  Uint16 format = 0;
  // The device may run at another rate, format or channel count than asked, so the limiter is
  // built from what the mixer reports.
  Mix_QuerySpec(&rate, &format, &channels);
  if (format == AUDIO_S16SYS) {
    limiter_ = Limiter(channels, rate);
    limiterChannels_ = std::max(1, channels);
    // The volume taken off here is room for sums of many channels; the limiter's kMakeup raises
    // the mix again. Both happen only with the hook in place. The limiter is complete before the
    // hook is set, as the audio thread may call it at once.
    Mix_MasterVolume(MixVolume(kHeadroom));
    Mix_SetPostMix(&MixerAudio::PostMix, this);
  } else {
    Log::Warning("sound device without 16-bit samples: mixed without the limiter");
  }
  open_ = true;
  return true;
}

// Runs on the audio thread. A frame is one sample per channel: 4096 bytes of 16-bit stereo are
// 4096 / 2 / 2 = 1024 frames.
void MixerAudio::PostMix(void* self, std::uint8_t* stream, int bytes) {
  auto* audio = static_cast<MixerAudio*>(self);
  audio->limiter_.Process(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / sizeof(std::int16_t) /
                                                                     static_cast<std::size_t>(audio->limiterChannels_));
}

// release_ is the share of the remaining gap closed per frame, for a time constant of 0.05 s: at
// 44100 Hz, 1 - exp(-1 / 2205), about 0.00045. delay_ holds interleaved samples and need_ one gain
// per frame, so both rings hold kLookAhead frames and share head_.
MixerAudio::Limiter::Limiter(int channels, int rate)
    : channels_(std::max(1, channels)),
      ceiling_(std::floor(std::pow(10.0, kCeilingDb / 20) * 32767)),  // whole: rounding cannot pass it
      release_(1 - std::exp(-1.0 / (0.05 * std::max(1, rate)))),
      delay_(static_cast<std::size_t>(kLookAhead * std::max(1, channels)), 0.0f),
      need_(kLookAhead, 1.0) {}

// Works in place and delays the sound by kLookAhead frames. That delay lets the gain drop before a
// loud frame is heard. State carries over between calls, so buffers of any length join without a
// seam.
void MixerAudio::Limiter::Process(std::int16_t* samples, std::size_t frames) {
  const auto width = static_cast<std::size_t>(channels_);
  for (std::size_t f = 0; f < frames; ++f) {
    std::int16_t* frame = samples + f * width;
    float* slot = delay_.data() + head_ * width;
    // Out goes the frame that came in kLookAhead frames ago; in comes this one, made up.
    const double leaving = need_[head_];
    float out[8];
    double peak = 0;
    for (std::size_t c = 0; c < width && c < 8; ++c) {
      out[c] = slot[c];
      slot[c] = static_cast<float>(frame[c]) * kMakeup;
      peak = std::max(peak, static_cast<double>(std::abs(slot[c])));
    }
    // The gain that would bring this frame exactly to the ceiling: a peak at twice the ceiling
    // needs 0.5, a quiet one 1.0. This overwrites the leaving frame's need, which is why that was
    // read beforehand.
    need_[head_] = peak > ceiling_ ? ceiling_ / peak : 1.0;
    head_ = (head_ + 1) % need_.size();
    // The gain falls at once to what any frame still in the delay needs (so it is down before that frame
    // comes out) and rises back slowly.
    const double lowest = std::min(leaving, *std::min_element(need_.begin(), need_.end()));
    // gain_ never ends above `lowest`, so the leaving frame stays within the ceiling. Rising from
    // 0.5 towards 1.0 at 44100 Hz, it gets to about 0.82 after 2205 frames (0.05 s).
    gain_ = lowest < gain_ ? lowest : gain_ + (lowest - gain_) * release_;
    for (std::size_t c = 0; c < width && c < 8; ++c)
      frame[c] = static_cast<std::int16_t>(std::lround(std::clamp(out[c] * gain_, -32768.0, 32767.0)));
  }
}

// Maps 0..1 to the mixer's whole steps of 0..128, so 0.5 gives 64; values outside the range are
// clamped.
int MixerAudio::MixVolume(float volume) {
  const float v = std::clamp(volume, 0.0f, 1.0f);
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

// `volume` is the final loudness, not a factor: 0.25 on a source at 0.5 gives 0.5, and raising the
// source to 1.0 later makes the sound 0.5. A source at zero gives 1, which avoids the division.
float MixerAudio::Scale(const AudioSource& source, float volume) {
  // A one-shot's own factor, so it follows later changes of the source's volume.
  return source.volume > 0 ? volume / source.volume : 1.0f;
}

// Returns null for a sound that cannot be loaded. The cache owns the chunks, and a later call may
// free one that is not playing, so callers should not keep the pointer across frames.
Mix_Chunk* MixerAudio::Chunk(const std::string& path) {
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk)
    Log::Warning("cannot load sound " + path + " (" + Mix_GetError() + "); it stays silent");
  else
    cachedBytes_ += chunk->alen;
  chunks_[path] = chunk;  // a failure is remembered too, so it is reported once
  // The new chunk is not playing yet, so Trim has to be told to spare it.
  if (cachedBytes_ > kCacheBudget) Trim(chunk);
  return chunk;
}

// Goes down to half the budget, so that the next load does not trim again straight away. It may
// stop higher when what is left is in use. Chunks in startedNow_ stay because that set compares
// addresses: a new chunk at a freed one's address would pass for already started.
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

// Returns -1 when every channel is playing. The fallback is an idle channel that a live source
// used for Play; taking it means that source's next Play has to find another.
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

// Music goes to its own stream and most sounds start at once, but voices take turns: voices_
// decides whose turn it is by id, and waiting_ keeps what is needed to start each line later.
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
  // The set is filled before the voice queue is asked, so a line that has to wait also blocks a
  // second copy in the same frame.
  if (!startedNow_.insert(chunk).second) return;  // already started this frame: one copy is enough
  if (SoundLevels::GroupOf(clip.name) != SoundLevels::Group::Voices) {
    Start(source, clip, chunk, oneShot, volume);
    return;
  }
  // PollVoices takes its clock from this engine and does nothing until it is set.
  engine_ = &source.engine();
  const double now = engine_->realtime();
  // A source that speaks again restarts at once, as any Play does.
  if (!oneShot && speakingSource_ == &source && voices_.Speaking(now)) voices_.EndSpeaking(now);
  const long long id = ++nextVoice_;
  if (voices_.Offer(id, clip.length, now)) {
    Start(source, clip, chunk, oneShot, volume);
    return;
  }
  // Added before the dropped ids are read, so the new line is found too if it is among them.
  waiting_.push_back({id, Ref<AudioSource>(&source), clip, oneShot, volume});
  for (long long dropped : voices_.TakeDropped()) {
    auto gone = std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.id == dropped; });
    if (gone == waiting_.end()) continue;
    Log::Info("voices waiting too long; " + gone->clip.name + " skipped");
    waiting_.erase(gone);
  }
}

void MixerAudio::Start(AudioSource& source, const AudioClip& clip, Mix_Chunk* chunk, bool oneShot, float volume) {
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
  // The Ref turns null when the source is destroyed while raw stays set; that difference is how
  // Poll tells an orphaned sound from an unused channel.
  c.raw = &source;
  c.oneShot = oneShot;
  c.scale = oneShot ? Scale(source, volume) : 1.0f;
  c.group = SoundLevels::GroupOf(clip.name);
  // `volume` already includes the one-shot's factor, so scale is left out here. Poll's source
  // volume times scale gives the same number: 0.5 * (0.25 / 0.5) = 0.25.
  c.applied = MixVolume(volume * SoundLevels::Gain(c.group));
  // Set before playing, or the sound could begin at the volume of the channel's last one.
  Mix_Volume(ch, c.applied);
  if (Mix_PlayChannel(ch, chunk, !oneShot && source.loop ? -1 : 0) < 0)
    Log::Warning("cannot play " + clip.name + " (" + Mix_GetError() + ")");
  if (c.group == SoundLevels::Group::Voices) {
    speakingChannel_ = ch;
    speakingSource_ = &source;
  }
}

void MixerAudio::PlayMusic(AudioSource& source, const AudioClip& clip, float volume) {
  // The same track already loaded is restarted without reading the file again. A failed load
  // leaves no stream, so unlike a chunk it is tried again on the next Play.
  if (music_.path != clip.path || !music_.stream) {
    Mix_HaltMusic();
    FreeMusic();
    music_.path = clip.path;
    // Read whole here: the mixer's thread decodes from memory and never waits on a file (in the browser
    // a file read off the main thread waits for the main thread, which may be waiting for the mixer).
    if (std::ifstream in{clip.path, std::ios::binary})
      music_.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // SDL reads straight from music_.bytes without copying, so the bytes must stay unchanged until
    // the stream is freed. The 1 passed on loading hands over the reader, not the bytes.
    SDL_RWops* rw = music_.bytes.empty() ? nullptr : SDL_RWFromConstMem(music_.bytes.data(), static_cast<int>(music_.bytes.size()));
    music_.stream = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music_.stream) {
      if (!rw) SDL_SetError("cannot read the file");
      Log::Warning("cannot load music " + clip.path + " (" + Mix_GetError() + "); it stays silent");
      return;
    }
  }
  music_.source = Ref<AudioSource>(&source);
  music_.raw = &source;
  music_.scale = Scale(source, volume);
  music_.applied = MusicVolume(volume * SoundLevels::Gain(SoundLevels::Group::Music), duck_);
  Mix_VolumeMusic(music_.applied);
  // Mix_PlayMusic counts plays through the track, not repeats: 1 is once.
  if (Mix_PlayMusic(music_.stream, source.loop ? -1 : 1) != 0)
    Log::Warning("cannot play " + clip.name + " (" + Mix_GetError() + ")");
}

// The stream goes before the assignment drops the bytes it reads from. duck_ lies outside Music,
// so a change of track keeps the current ducking.
void MixerAudio::FreeMusic() {
  if (music_.stream) Mix_FreeMusic(music_.stream);
  music_ = Music{};
}

// Ends the source's turn to speak and removes its waiting lines from both voices_ and waiting_,
// which must agree; otherwise a stopped source could still speak later.
void MixerAudio::Stop(AudioSource& source) {
  if (!open_) return;
  if (speakingSource_ == &source) voices_.EndSpeaking(source.engine().realtime());
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (it->source.Get() == &source) {
      voices_.Drop(it->id);
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
  for (int ch = 0; ch < kChannels; ++ch) {
    Channel& c = channels_[static_cast<size_t>(ch)];
    // raw alone is not enough: a new source can have the address of a destroyed one, whose Ref is
    // then null.
    if (c.raw != &source || c.source.Get() != &source) continue;
    Mix_HaltChannel(ch);
    c = Channel{};
  }
  if (music_.raw == &source && music_.source.Get() == &source) {
    Mix_HaltMusic();
    // The stream stays loaded, so playing the same track again needs no file read.
    music_.source = nullptr;
    music_.raw = nullptr;
  }
}

// Applies the change at once to all the source's sounds, one-shots included. Storing `applied`
// spares Poll from setting the same volume again.
void MixerAudio::SetVolume(AudioSource& source, float volume) {
  if (!open_) return;
  for (int ch = 0; ch < kChannels; ++ch) {
    Channel& c = channels_[static_cast<size_t>(ch)];
    if (c.source.Get() != &source) continue;
    c.applied = MixVolume(volume * c.scale * SoundLevels::Gain(c.group));
    Mix_Volume(ch, c.applied);
  }
  if (music_.source.Get() == &source) {
    music_.applied = MusicVolume(volume * music_.scale * SoundLevels::Gain(SoundLevels::Group::Music), duck_);
    Mix_VolumeMusic(music_.applied);
  }
}

void MixerAudio::PollVoices() {
  if (!engine_) return;  // no voice has played yet
  const double now = engine_->realtime();
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (!it->source) {  // went away while waiting
      voices_.Drop(it->id);
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
  // A line that cannot play gives its turn back, and the loop asks for the next, so one missing
  // file does not hold up the queue.
  while (std::optional<long long> next = voices_.Next(now)) {
    auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.id == *next; });
    if (it == waiting_.end()) {
      voices_.EndSpeaking(now);
      continue;
    }
    Waiting line = std::move(*it);
    waiting_.erase(it);
    // Looked up again rather than kept from Play, because Trim may have freed the chunk while the
    // line waited.
    Mix_Chunk* chunk = Chunk(line.clip.path);
    if (!chunk || !line.source) {
      voices_.EndSpeaking(now);
      continue;
    }
    Start(*line.source.Get(), line.clip, chunk, line.oneShot, line.volume);
  }
  // Music glides down under the voices and back up after them.
  const double dt = lastPoll_ < 0 ? 0 : std::clamp(now - lastPoll_, 0.0, 0.1);
  lastPoll_ = now;
  // Steps add up to the whole way between 1 and kDuck in kDuckSeconds. The first poll moves
  // nothing, and the 0.1 s limit on dt keeps a long frame from making the music jump.
  const float target = voices_.Busy(now) ? kDuck : 1.0f, step = static_cast<float>(dt) / kDuckSeconds * (1 - kDuck);
  duck_ = duck_ > target ? std::max(target, duck_ - step) : std::min(target, duck_ + step);
}

// Called once per frame after the engine's step. Voices come first, so the music volume below uses
// this frame's duck_.
void MixerAudio::Poll() {
  if (!open_) return;
  PollVoices();
  for (int ch = 0; ch < kChannels; ++ch) {
    Channel& c = channels_[static_cast<size_t>(ch)];
    if (!c.raw) continue;
    AudioSource* source = c.source.Get();
    if (!source) {  // destroyed: its sounds end with it
      // The turn ends only if this channel still carries the speaking line; another sound of the
      // same source must not cut it short.
      if (ch == speakingChannel_ && c.raw == speakingSource_ && engine_) voices_.EndSpeaking(engine_->realtime());
      Mix_HaltChannel(ch);
      c = Channel{};
      continue;
    }
    // A finished sound keeps its record, which lets the source's next Play find the same channel.
    if (!Mix_Playing(ch)) continue;
    const int want = MixVolume(source->volume * c.scale * SoundLevels::Gain(c.group));
    if (want != c.applied) Mix_Volume(ch, c.applied = want);
  }
  if (music_.raw) {
    if (AudioSource* source = music_.source.Get()) {
      const int want = MusicVolume(source->volume * music_.scale * SoundLevels::Gain(SoundLevels::Group::Music), duck_);
      if (want != music_.applied) Mix_VolumeMusic(music_.applied = want);
    } else {
      Mix_HaltMusic();
      music_.raw = nullptr;
    }
  }
}

// Can hold several channels: the source's own Play and any one-shots still sounding.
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
