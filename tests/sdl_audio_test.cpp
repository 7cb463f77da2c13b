// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL_mixer backend on SDL's dummy sound device: channels per source, one-shots, volume, stop, music,
// destroyed sources, and files that are missing.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/sdl/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/trace.h"

namespace Kinnoli::Sdl {
namespace {

namespace fs = std::filesystem;

// A quiet tone, long enough to still be playing while a test looks at the channels.
void WriteWav(const fs::path& path, double seconds) {
  // Mono 16-bit samples at this rate: 3 s gives 66150 samples, or 132300 bytes of sound data.
  const std::uint32_t rate = 22050;
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  std::ofstream out(path, std::ios::binary);
  // WAV numbers are little-endian, so the bytes go out lowest first whatever the host's own order.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus two bytes per sample.
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  // A square wave: 50 samples low, 50 high, so about 220 Hz at 22050 samples a second. The cast to
  // unsigned keeps the bit pattern of -800, which u16 then splits into bytes.
  for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 50) % 2 ? 800 : -800));
}

// The sound files are written once and shared by all tests here, while each test gets a fresh
// device, backend and engine. The engine is handed a bare pointer to the backend, so the backend
// has to outlive it.
class MixerAudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("kinnoli_sdl_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    WriteWav(dir_ / "pop.wav", 3);
    WriteWav(dir_ / "honk.wav", 3);
    WriteWav(dir_ / "track.wav", 3);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  void SetUp() override {
    // SDL picks its driver when the audio subsystem starts, so the variable must be set before
    // that call.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Log::SetConsoleEnabled(false);
    // Warnings() and the sound counts read the trace, so it must be recording, and empty, before
    // the backend opens.
    Trace::SetRecording(true);
    Trace::Clear();
    audio_ = std::make_unique<MixerAudio>();
    // A failed ASSERT here skips the test body, but TearDown still runs; resetting an engine_ that
    // was never made does nothing.
    ASSERT_TRUE(audio_->Open());
    engine_ = std::make_unique<Engine>();
    engine_->SetAudioBackend(audio_.get());
  }
  void TearDown() override {
    // Levels and mute are static state, not part of the engine, so a test that changed them would
    // otherwise alter the volumes the next one expects.
    SoundLevels::Reset();
    // The engine goes first, while the backend it points to still exists; the backend goes before
    // the SDL subsystem it plays through.
    engine_.reset();
    audio_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Trace::SetRecording(false);
    Trace::Clear();
    Log::SetConsoleEnabled(true);
  }

  AudioSource& Source(const std::string& name = "Speaker") {
    return *engine_->CreateObject(name).Add<AudioSource>();
  }
  // The name decides how a clip is treated ("music/" streams, "voice/" queues) and the file only
  // what is heard, so the same few files can stand in for any kind. The stated length of 3 matches
  // the files.
  static ClipRef Clip(const std::string& name, const std::string& file) {
    return std::make_shared<const AudioClip>(AudioClip{name, 3, (dir_ / file).string()});
  }
  void NextFrame() { engine_->Step(1.0 / 60); }
  // Texts of the warnings since the last Trace::Clear, oldest first.
  static std::vector<std::string> Warnings() {
    std::vector<std::string> out;
    for (const TraceEvent& e : Trace::Events())
      if (e.kind == "log" && e.Text("level") == "warning") out.push_back(e.Text("text"));
    return out;
  }

  static inline fs::path dir_;
  // Declared before engine_, so that even without TearDown the engine would be destroyed first.
  std::unique_ptr<MixerAudio> audio_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(MixerAudioTest, OneShotsOverlapOnChannelsOfTheirOwn) {
  AudioSource& s = Source();
  s.PlayOneShot(Clip("sfx/pop", "pop.wav"));
  // Needed between the two pops: the same clip started twice in one frame sounds once, which would
  // leave two channels instead of three.
  NextFrame();
  s.PlayOneShot(Clip("sfx/pop", "pop.wav"));
  s.PlayOneShot(Clip("sfx/honk", "honk.wav"));
  const std::vector<int> channels = audio_->ChannelsOf(s);
  ASSERT_EQ(channels.size(), 3u);
  for (int ch : channels) EXPECT_TRUE(Mix_Playing(ch)) << ch;
}

TEST_F(MixerAudioTest, PlayRestartsOnTheSourcesOwnChannel) {
  AudioSource& a = Source("A");
  AudioSource& b = Source("B");
  a.clip = b.clip = Clip("sfx/honk", "honk.wav");
  a.Play();
  const std::vector<int> first = audio_->ChannelsOf(a);
  ASSERT_EQ(first.size(), 1u);
  // A and B share a clip, so B's start must fall in a later frame or it would be dropped as a
  // repeat of A's.
  NextFrame();
  b.Play();
  NextFrame();
  a.Play();
  EXPECT_EQ(audio_->ChannelsOf(a), first) << "a second Play restarts, it does not add a voice";
  ASSERT_EQ(audio_->ChannelsOf(b).size(), 1u);
  EXPECT_NE(audio_->ChannelsOf(b), first) << "every source has a channel of its own";
  // A one-shot of the same source leaves its Play channel alone.
  NextFrame();
  a.PlayOneShot(a.clip);
  EXPECT_EQ(audio_->ChannelsOf(a).size(), 2u);
  NextFrame();
  a.Play();
  // Still two: Play reuses the channel it had, and the one-shot runs on beside it.
  EXPECT_EQ(audio_->ChannelsOf(a).size(), 2u);
}

// Three pieces honking the boat at its arrival: one honk, not three copies adding up past full scale.
TEST_F(MixerAudioTest, AClipStartedSeveralTimesInOneFrameIsHeardOnce) {
  AudioSource& a = Source("A");
  AudioSource& b = Source("B");
  AudioSource& c = Source("C");
  const ClipRef honk = Clip("sfx/honk", "honk.wav");
  a.clip = b.clip = honk;
  a.Play();
  b.Play();
  // Repeats are matched by clip across sources and across both ways of starting, so this one-shot
  // is dropped as well.
  c.PlayOneShot(honk);
  c.PlayOneShot(Clip("sfx/pop", "pop.wav"));
  EXPECT_EQ(audio_->ChannelsOf(a).size(), 1u);
  EXPECT_TRUE(audio_->ChannelsOf(b).empty());
  EXPECT_EQ(audio_->ChannelsOf(c).size(), 1u) << "another clip in the same frame still sounds";
  // With -1 the mixer counts all its playing channels: A's honk and C's pop.
  EXPECT_EQ(Mix_Playing(-1), 2);
  NextFrame();
  b.Play();
  EXPECT_EQ(audio_->ChannelsOf(b).size(), 1u) << "the next frame may start it again";
}

TEST_F(MixerAudioTest, VolumeMapsToTheMixerScaleAndFollowsChanges) {
  struct Case {
    float volume, scale;
    bool oneShot;
    int mixed, afterDoubling;
  };
  // Volume times scale times 128, rounded: 0.2 gives 25.6, so 26, and doubled 51.2, so 51; with
  // scale 0.5 it is 12.8, so 13, then 26. Full volume doubled stays at 128, the mixer's top.
  for (const Case& c : {Case{0.2f, 1, false, 26, 51}, Case{0.2f, 0.5f, true, 13, 26}, Case{1, 1, false, 128, 128},
                        Case{0, 1, true, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " scale " << c.scale << " oneShot " << c.oneShot);
    AudioSource& s = Source();
    s.volume = c.volume;
    s.clip = Clip("sfx/pop", "pop.wav");
    if (c.oneShot)
      s.PlayOneShot(s.clip, c.scale);
    else
      s.Play();
    const std::vector<int> channels = audio_->ChannelsOf(s);
    ASSERT_EQ(channels.size(), 1u);
    // A volume of -1 asks for the current value without changing it.
    EXPECT_EQ(Mix_Volume(channels[0], -1), c.mixed);
    s.volume = c.volume * 2;
    // Poll carries the new volume to a sound already playing. The one-shot case shows that its
    // scale is remembered: 13 becomes 26, not 51.
    audio_->Poll();
    EXPECT_EQ(Mix_Volume(channels[0], -1), c.afterDoubling);
    s.Stop();
    // The next case starts the same clip, which in this same frame would be dropped as a repeat.
    NextFrame();
  }
}

TEST_F(MixerAudioTest, EachKindOfSoundFollowsItsLoudnessWhilePlaying) {
  AudioSource& effects = Source("Effects");
  AudioSource& voice = Source("Voice");
  AudioSource& music = Source("Music");
  effects.clip = Clip("sfx/pop", "pop.wav");
  voice.clip = Clip("voice/en/praise_0", "honk.wav");
  music.clip = Clip("music/track_0", "track.wav");
  SoundLevels::Set(SoundLevels::Group::Voices, SoundLevels::Level::Off);
  for (AudioSource* s : {&effects, &voice, &music}) s->Play();
  // at(0) throws when a source has no channel, so the test fails there instead of reading past an
  // empty list.
  const int effectsChannel = audio_->ChannelsOf(effects).at(0), voiceChannel = audio_->ChannelsOf(voice).at(0);
  EXPECT_EQ(Mix_Volume(voiceChannel, -1), 0) << "a voice set to off was heard";
  EXPECT_TRUE(Mix_Playing(voiceChannel)) << "it plays on, silent, so turning it up is heard at once";
  EXPECT_EQ(Mix_Volume(effectsChannel, -1), 128);

  SoundLevels::Set(SoundLevels::Group::Voices, SoundLevels::Level::High);
  SoundLevels::Set(SoundLevels::Group::Effects, SoundLevels::Level::Low);
  SoundLevels::Set(SoundLevels::Group::Music, SoundLevels::Level::Medium);
  audio_->Poll();
  EXPECT_EQ(Mix_Volume(voiceChannel, -1), 128);
  EXPECT_EQ(Mix_Volume(effectsChannel, -1), MixerAudio::MixVolume(SoundLevels::Gain(SoundLevels::Group::Effects)));
  // The voice is still speaking, so music may be ducked by now; the expected value takes the
  // current duck instead of assuming 1.
  EXPECT_EQ(Mix_VolumeMusic(-1), MixerAudio::MusicVolume(SoundLevels::Gain(SoundLevels::Group::Music), audio_->duck()));
  SoundLevels::SetMuted(true);
  audio_->Poll();
  EXPECT_EQ(Mix_Volume(voiceChannel, -1), 0);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
}

TEST_F(MixerAudioTest, StopHaltsEverySoundOfThatSourceOnly) {
  AudioSource& a = Source("A");
  AudioSource& b = Source("B");
  a.clip = b.clip = Clip("sfx/honk", "honk.wav");
  a.Play();
  a.PlayOneShot(Clip("sfx/pop", "pop.wav"));
  NextFrame();
  b.Play();
  // Taken before Stop, because afterwards the source no longer lists the channels to check.
  const std::vector<int> channels = audio_->ChannelsOf(a);
  ASSERT_EQ(channels.size(), 2u);
  a.Stop();
  EXPECT_TRUE(audio_->ChannelsOf(a).empty());
  for (int ch : channels) EXPECT_FALSE(Mix_Playing(ch)) << ch;
  EXPECT_EQ(audio_->ChannelsOf(b).size(), 1u);
}

TEST_F(MixerAudioTest, ADestroyedSourceFallsSilent) {
  AudioSource& s = Source("Doomed");
  s.clip = Clip("sfx/honk", "honk.wav");
  s.Play();
  s.PlayOneShot(Clip("sfx/pop", "pop.wav"));
  const std::vector<int> channels = audio_->ChannelsOf(s);
  ASSERT_EQ(channels.size(), 2u);
  // The channel numbers were copied above because the source is not to be used once the step has
  // carried out the destruction.
  Destroy(&s.owner());
  engine_->Step(1.0 / 60);
  audio_->Poll();
  for (int ch : channels) EXPECT_FALSE(Mix_Playing(ch)) << ch;
}

TEST_F(MixerAudioTest, MusicStreamsOneTrackAtATime) {
  AudioSource& a = Source("MusicA");
  AudioSource& b = Source("MusicB");
  a.clip = Clip("music/track_0", "track.wav");
  b.clip = Clip("music/track_1", "honk.wav");
  a.Play();
  EXPECT_TRUE(audio_->MusicOf(a));
  EXPECT_TRUE(audio_->ChannelsOf(a).empty()) << "music streams, it takes no channel";
  b.Play();
  EXPECT_FALSE(audio_->MusicOf(a));
  EXPECT_TRUE(audio_->MusicOf(b));
  a.Stop();  // not the one playing: no effect
  EXPECT_TRUE(Mix_PlayingMusic());
  b.volume = 0.2f;
  audio_->Poll();
  // The duck factor is 1, since no voice has played in this test.
  EXPECT_EQ(Mix_VolumeMusic(-1), MixerAudio::MusicVolume(0.2f, 1));
  b.Stop();
  EXPECT_FALSE(Mix_PlayingMusic());
}

// Voices speak one at a time: a line that comes while another speaks waits for it (on the game's clock,
// a breath after its end), music ducks while any speaks or waits and comes back after them.
TEST_F(MixerAudioTest, AVoiceLineWaitsForTheOneSpeakingAndMusicDucksUnderThem) {
  AudioSource& great = Source("Great(Clone)");
  AudioSource& name = Source("AnimalName(Clone)");
  AudioSource& music = Source("BGM");
  music.clip = Clip("music/track_0", "track.wav");
  music.Play();
  // The stated length is chosen apart from the file, which lasts 3 s. The queue goes by the stated
  // length on the engine's clock, so the test can step through the wait without real time passing.
  const auto line = [&](const std::string& clip, double seconds, const char* file) {
    return std::make_shared<const AudioClip>(AudioClip{clip, static_cast<float>(seconds), (dir_ / file).string()});
  };
  great.clip = line("voice/en/praise_0", 1.0, "pop.wav");
  name.clip = line("voice/en/animal_cow", 0.5, "honk.wav");
  great.Play();
  name.Play();
  EXPECT_EQ(audio_->ChannelsOf(great).size(), 1u);
  EXPECT_TRUE(audio_->ChannelsOf(name).empty()) << "the name spoke over the praise";
  EXPECT_EQ(audio_->voicesWaiting(), 1u);
  // 30 frames of 1/60 s make 0.5 s, enough for the music to come all the way down. Each step is
  // followed by a Poll, which moves the queue and the duck on.
  for (int f = 0; f < 30; ++f) NextFrame(), audio_->Poll();
  EXPECT_FLOAT_EQ(audio_->duck(), MixerAudio::kDuck) << "music under the voice";
  EXPECT_TRUE(audio_->ChannelsOf(name).empty()) << "half a second in, the praise still speaks";
  for (int f = 0; f < 36; ++f) NextFrame(), audio_->Poll();  // 1.1 s: the praise and its breath are over
  EXPECT_EQ(audio_->ChannelsOf(name).size(), 1u) << "the name's turn";
  EXPECT_EQ(audio_->voicesWaiting(), 0u);
  // One more second covers the 0.5 s name, its gap and the music's rise back to full.
  for (int f = 0; f < 60; ++f) NextFrame(), audio_->Poll();
  EXPECT_FLOAT_EQ(audio_->duck(), 1.0f) << "music back once the voices are done";
  EXPECT_EQ(Mix_VolumeMusic(-1), MixerAudio::MusicVolume(1, 1));
}

// A child dropping five animals in quick succession hears every name, one after another, never two at
// once; a longer burst keeps only the latest few seconds of names waiting.
TEST_F(MixerAudioTest, ABurstOfFiveDropsSpeaksEachNameWithoutOverlap) {
  const std::vector<std::string> animals = {"cow", "pig", "duck", "horse", "sheep"};
  std::vector<AudioSource*> pieces;
  for (const std::string& a : animals) {
    AudioSource& s = Source(a);
    s.clip = std::make_shared<const AudioClip>(AudioClip{"voice/en/animal_" + a, 0.7f, (dir_ / "pop.wav").string()});
    pieces.push_back(&s);
  }
  struct Spoken {
    std::string name;
    double from;
  };
  std::vector<Spoken> heard;
  // A source keeps its channel for many frames; the flag records only the first frame in which it
  // is heard.
  std::vector<bool> started(animals.size(), false);
  // Six seconds: the drops fall at 0 to 0.8 s, and five lines of 0.7 s with their gaps must all
  // have begun by the end.
  for (int f = 0; f < 6 * 60; ++f) {
    if (f % 12 == 0 && f / 12 < static_cast<int>(pieces.size())) pieces[static_cast<size_t>(f / 12)]->Play();  // a drop every 0.2 s
    audio_->Poll();
    // A waiting line has no channel, so the first channel marks the moment the name starts.
    for (size_t i = 0; i < pieces.size(); ++i)
      if (!started[i] && !audio_->ChannelsOf(*pieces[i]).empty()) {
        started[i] = true;
        heard.push_back({animals[i], engine_->realtime()});
      }
    NextFrame();
  }
  ASSERT_EQ(heard.size(), animals.size()) << "a name was never said";
  for (size_t i = 0; i < heard.size(); ++i) {
    EXPECT_EQ(heard[i].name, animals[i]) << "out of order";
    if (i > 0) {
      // Starts at least one line length apart mean that no two names overlap.
      EXPECT_GE(heard[i].from - heard[i - 1].from, 0.7) << heard[i].name << " over " << heard[i - 1].name;
    }
  }

  // Twelve drops at once: at most four seconds of names wait; the earliest give way.
  std::vector<AudioSource*> many;
  for (int i = 0; i < 12; ++i) {
    AudioSource& s = Source("Piece " + std::to_string(i));
    s.clip = std::make_shared<const AudioClip>(AudioClip{"voice/en/number_" + std::to_string(i), 0.7f, (dir_ / "pop.wav").string()});
    s.Play();
    // One drop a frame takes 0.2 s in all, less than a single 0.7 s line, so the names pile up
    // behind the one speaking.
    NextFrame();
    many.push_back(&s);
  }
  // Each waiting line is counted with the gap after it, and the total must stay within the queue's
  // limit.
  EXPECT_LE(static_cast<double>(audio_->voicesWaiting()) * (0.7 + VoiceQueue::kGapSeconds), VoiceQueue::kMaxWaitingSeconds);
}

// The limiter on the mixed output: loud sums come out under the ceiling, with the level of quiet ones
// kept (made up for the mixer's headroom), and a loud moment is let down before it arrives.
TEST(MixerLimiter, KeepsTheMixUnderTheCeilingAndQuietSoundsAsTheyWere) {
  // Decibels to sample height: -6 dB, for instance, would be 10^(-0.3), about half of 32767.
  const double ceiling = std::pow(10.0, MixerAudio::kCeilingDb / 20) * 32767;
  MixerAudio::Limiter limiter(2, 44100);
  std::vector<std::int16_t> mix;
  for (int i = 0; i < 44100; ++i) {
    // A quiet tone, then half a second of a sum at (headroom) full scale: after make-up, twice too loud.
    const double level = i < 22050 ? 0.1 : 1.0;
    const auto v = static_cast<std::int16_t>(std::lround(32767 * level * std::sin(i * 0.07)));
    // Written twice, for left and right: the limiter takes interleaved stereo.
    mix.push_back(v);
    mix.push_back(v);
  }
  std::vector<std::int16_t> out = mix;
  // Process works in place and counts frames, not samples, hence the copy and the division by two:
  // 88200 samples are 44100 frames.
  limiter.Process(out.data(), out.size() / 2);
  int over = 0;
  // Counts over the whole output, the jump from quiet to loud included, so a limiter that reacted
  // late would show here.
  for (std::int16_t v : out) over += std::abs(v) > ceiling;
  EXPECT_EQ(over, 0);
  const auto lag = static_cast<size_t>(MixerAudio::Limiter::kLookAhead) * 2;
  // The index counts samples, two per frame, so this is frames 1000 to 9999: past the start and
  // well before the loud part at frame 22050. The tolerance of 1 allows for rounding.
  for (size_t i = 2000; i < 20000; ++i)  // the quiet part: made up exactly, one look-ahead later
    ASSERT_NEAR(out[i + lag], mix[i] * MixerAudio::kMakeup, 1.0) << i;
}

TEST_F(MixerAudioTest, MissingFilesWarnOnceAndStaySilent) {
  AudioSource& s = Source();
  s.clip = std::make_shared<const AudioClip>(AudioClip{"sfx/gone", 1, (dir_ / "gone.wav").string()});
  s.Play();
  s.PlayOneShot(s.clip);
  EXPECT_TRUE(audio_->ChannelsOf(s).empty());
  const std::vector<std::string> warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("gone.wav"), std::string::npos) << warnings[0];

  AudioSource& m = Source("Music");
  m.clip = std::make_shared<const AudioClip>(AudioClip{"music/gone", 1, (dir_ / "gone_music.wav").string()});
  m.Play();
  EXPECT_FALSE(audio_->MusicOf(m));
  // A different missing file gets a warning of its own.
  EXPECT_EQ(Warnings().size(), 2u);

  // A clip known by name only is silent without a word: headless content and tests use such clips.
  s.clip = std::make_shared<const AudioClip>(AudioClip{"sfx/named", 1, ""});
  s.Play();
  EXPECT_EQ(Warnings().size(), 2u);
  // The trace still records every play.
  int sounds = 0;
  for (const TraceEvent& e : Trace::Events()) sounds += e.kind == "sound";
  // Play and PlayOneShot of the missing effect, the missing music, and the clip without a file.
  EXPECT_EQ(sounds, 4);
}

TEST_F(MixerAudioTest, WithoutADeviceTheGameGoesOnSilent) {
  // Detached before the backend is destroyed, so the engine is not left pointing at it.
  engine_->SetAudioBackend(nullptr);
  audio_.reset();
  // The subsystem has to be down for the next start to read the changed driver name.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  Trace::Clear();
  MixerAudio closed;
  EXPECT_FALSE(closed.Open());
  EXPECT_EQ(Warnings().size(), 1u);
  AudioSource& s = Source();
  s.clip = Clip("sfx/pop", "pop.wav");
  // Called on the backend directly, since the engine has none now. After a failed Open, playing,
  // stopping and polling must all do nothing.
  closed.Play(s, *s.clip, false, 1);
  closed.Stop(s);
  closed.Poll();
  EXPECT_TRUE(closed.ChannelsOf(s).empty());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace Kinnoli::Sdl
