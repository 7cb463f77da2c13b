// SPDX-License-Identifier: GPL-3.0-or-later
// Sound through SDL_mixer: clips load on first play, each source keeps its own channel for Play, one-shots
// overlap on free channels, and music ("music/...") streams one track at a time. A clip started again in the
// same frame, by any source, is heard once: copies in step only add up to a louder, clipping sound.
#pragma once
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/media/audio.h"
#include "platform/core/handle.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace Kinnoli::Sdl {

class MixerAudio : public AudioBackend {
 public:
  static constexpr int kChannels = 32;
  /// Bytes of decoded sound kept cached; beyond it, clips not playing are dropped (and reload on demand).
  static constexpr std::size_t kCacheBudget = 48u << 20;

  MixerAudio() = default;
  /// Halts everything and frees every clip and the mixer device.
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  /// Opens the device (44.1 kHz stereo, 1024-frame buffer, 32 channels); the SDL audio subsystem must be up.
  /// On failure logs one warning and returns false; every later call is then silent and harmless.
  bool Open();
  bool isOpen() const { return open_; }

  void Play(AudioSource& source, const AudioClip& clip, bool oneShot, float volume) override;
  /// Halts every channel the source is heard on (its Play channel, its one-shots and its music).
  void Stop(AudioSource& source) override;
  void SetVolume(AudioSource& source, float volume) override;

  /// Once a frame: halts the sounds of destroyed sources and follows volume changes of live ones.
  void Poll();

  /// Channels (0..kChannels-1) now playing a sound of `source`, ascending.
  std::vector<int> ChannelsOf(const AudioSource& source) const;
  /// True while `source` owns the playing music stream.
  bool MusicOf(const AudioSource& source) const;
  /// Mixer volume 0..128 for a volume 0..1 (clamped, rounded).
  static int MixVolume(float volume);

 private:
  struct Channel {
    Ref<AudioSource> source;        // empty: nobody's
    const AudioSource* raw = nullptr;  // identity, valid to compare even after the source is gone
    bool oneShot = false;
    float scale = 1;  // one-shots: the volumeScale relative to the source volume
    int applied = -1;  // the mixer volume last set
    SoundLevels::Group group = SoundLevels::Group::Effects;
  };
  struct Music {
    Ref<AudioSource> source;
    const AudioSource* raw = nullptr;
    std::string path;
    std::string bytes;  // the whole track, which the stream decodes from (freed after it)
    _Mix_Music* stream = nullptr;
    float scale = 1;
    int applied = -1;
  };

  Mix_Chunk* Chunk(const std::string& path);
  void PlayMusic(AudioSource& source, const AudioClip& clip, float volume);
  void FreeMusic();
  int FreeChannel() const;
  void Trim(const Mix_Chunk* keep);  // drops idle clips other than `keep` down to half the budget
  static float Scale(const AudioSource& source, float volume);

  bool open_ = false;
  std::vector<Channel> channels_;
  long long startFrame_ = -1;               // the engine frame of startedNow_
  std::set<const Mix_Chunk*> startedNow_;  // clips started in that frame
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: the file could not be loaded (warned once)
  std::size_t cachedBytes_ = 0;
  Music music_;
};

}  // namespace Kinnoli::Sdl
