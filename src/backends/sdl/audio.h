// SPDX-License-Identifier: GPL-3.0-or-later
// Sound through SDL_mixer: clips load on first play, each source keeps its own channel for Play, one-shots
// overlap on free channels, and music ("music/...") streams one track at a time. A clip started again in the
// same frame, by any source, is heard once: copies in step only add up to a louder, clipping sound.
// Voices speak one at a time (VoiceQueue): a line that comes while another speaks waits for its turn, and
// music ducks under them. Everything is mixed with headroom and the sum goes through a look-ahead limiter
// that keeps its peaks under kCeilingDb, so the mix never reaches full scale.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/media/audio.h"
#include "platform/media/voice_queue.h"
#include "platform/core/handle.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace Kinnoli {
class Engine;
}

namespace Kinnoli::Sdl {

class MixerAudio : public AudioBackend {
 public:
  static constexpr int kChannels = 32;
  /// Bytes of decoded sound kept cached; beyond it, clips not playing are dropped (and reload on demand).
  static constexpr std::size_t kCacheBudget = 48u << 20;
  /// Music under a voice: about -8 dB, reached (and left) over kDuckSeconds.
  static constexpr float kDuck = 0.4f;
  static constexpr float kDuckSeconds = 0.15f;
  /// Every sound is mixed this much quieter, so no sum of them saturates inside the mixer; the limiter
  /// gives it back (kMakeup) and keeps the peaks of the sum under kCeilingDb.
  static constexpr float kHeadroom = 0.5f;
  static constexpr float kMakeup = 2.0f;
  static constexpr double kCeilingDb = -1.2;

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
  /// The music's mixer volume for its volume 0..1 (levels applied) and the duck factor now.
  static int MusicVolume(float volume, float duck) { return MixVolume(volume * duck * kHeadroom); }
  /// The factor on the music now: 1, or down to kDuck while voices speak or wait.
  float duck() const { return duck_; }
  /// Voice lines waiting for their turn.
  std::size_t voicesWaiting() const { return voices_.waiting(); }

  /// The limiter on the mixed output, on interleaved 16-bit frames of `channels` samples: each sample
  /// times kMakeup, then held under kCeilingDb by a gain that falls before a peak (it looks ahead
  /// kLookAhead frames, so the output lags by as much) and recovers over about 50 ms.
  class Limiter {
   public:
    static constexpr int kLookAhead = 64;
    explicit Limiter(int channels = 2, int rate = 44100);
    void Process(std::int16_t* samples, std::size_t frames);

   private:
    int channels_;
    double ceiling_, release_;
    double gain_ = 1;
    std::vector<float> delay_;  // kLookAhead frames, made up; the oldest at head_
    std::vector<double> need_;  // the gain each of them needs to stay under the ceiling
    std::size_t head_ = 0;
  };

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

  // A voice line waiting for its turn.
  struct Waiting {
    long long id;
    Ref<AudioSource> source;
    AudioClip clip;
    bool oneShot;
    float volume;
  };

  Mix_Chunk* Chunk(const std::string& path);
  void Start(AudioSource& source, const AudioClip& clip, Mix_Chunk* chunk, bool oneShot, float volume);
  void PollVoices();
  static void PostMix(void* self, std::uint8_t* stream, int bytes);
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
  VoiceQueue voices_;
  std::vector<Waiting> waiting_;
  long long nextVoice_ = 0;
  int speakingChannel_ = -1;                // the channel of the voice line speaking, -1: none
  const AudioSource* speakingSource_ = nullptr;
  const Engine* engine_ = nullptr;          // the clock of the voices: the engine of the last voice line
  float duck_ = 1;
  double lastPoll_ = -1;
  Limiter limiter_;
  int limiterChannels_ = 2;
};

}  // namespace Kinnoli::Sdl
