// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL_mixer backend on SDL's dummy sound device: channels per source, one-shots, volume, stop, music,
// destroyed sources, and files that are missing.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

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
  const std::uint32_t rate = 22050;
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  };
  out.write("RIFF", 4);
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
  for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 50) % 2 ? 800 : -800));
}

class MixerAudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("kinnoli_sdl_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    WriteWav(dir_ / "pop.wav", 3);
    WriteWav(dir_ / "honk.wav", 3);
    WriteWav(dir_ / "track.wav", 3);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Log::SetConsoleEnabled(false);
    Trace::SetRecording(true);
    Trace::Clear();
    audio_ = std::make_unique<MixerAudio>();
    ASSERT_TRUE(audio_->Open());
    engine_ = std::make_unique<Engine>();
    engine_->SetAudioBackend(audio_.get());
  }
  void TearDown() override {
    SoundLevels::Reset();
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
  static ClipRef Clip(const std::string& name, const std::string& file) {
    return std::make_shared<const AudioClip>(AudioClip{name, 3, (dir_ / file).string()});
  }
  void NextFrame() { engine_->Step(1.0 / 60); }
  static std::vector<std::string> Warnings() {
    std::vector<std::string> out;
    for (const TraceEvent& e : Trace::Events())
      if (e.kind == "log" && e.Text("level") == "warning") out.push_back(e.Text("text"));
    return out;
  }

  static inline fs::path dir_;
  std::unique_ptr<MixerAudio> audio_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(MixerAudioTest, OneShotsOverlapOnChannelsOfTheirOwn) {
  AudioSource& s = Source();
  s.PlayOneShot(Clip("sfx/pop", "pop.wav"));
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
  c.PlayOneShot(honk);
  c.PlayOneShot(Clip("sfx/pop", "pop.wav"));
  EXPECT_EQ(audio_->ChannelsOf(a).size(), 1u);
  EXPECT_TRUE(audio_->ChannelsOf(b).empty());
  EXPECT_EQ(audio_->ChannelsOf(c).size(), 1u) << "another clip in the same frame still sounds";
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
    EXPECT_EQ(Mix_Volume(channels[0], -1), c.mixed);
    s.volume = c.volume * 2;
    audio_->Poll();
    EXPECT_EQ(Mix_Volume(channels[0], -1), c.afterDoubling);
    s.Stop();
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
  EXPECT_EQ(Mix_VolumeMusic(-1), MixerAudio::MixVolume(SoundLevels::Gain(SoundLevels::Group::Music)));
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
  EXPECT_EQ(Mix_VolumeMusic(-1), 26);
  b.Stop();
  EXPECT_FALSE(Mix_PlayingMusic());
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
  EXPECT_EQ(Warnings().size(), 2u);

  // A clip known by name only is silent without a word: headless content and tests use such clips.
  s.clip = std::make_shared<const AudioClip>(AudioClip{"sfx/named", 1, ""});
  s.Play();
  EXPECT_EQ(Warnings().size(), 2u);
  // The trace still records every play.
  int sounds = 0;
  for (const TraceEvent& e : Trace::Events()) sounds += e.kind == "sound";
  EXPECT_EQ(sounds, 4);
}

TEST_F(MixerAudioTest, WithoutADeviceTheGameGoesOnSilent) {
  engine_->SetAudioBackend(nullptr);
  audio_.reset();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  Trace::Clear();
  MixerAudio closed;
  EXPECT_FALSE(closed.Open());
  EXPECT_EQ(Warnings().size(), 1u);
  AudioSource& s = Source();
  s.clip = Clip("sfx/pop", "pop.wav");
  closed.Play(s, *s.clip, false, 1);
  closed.Stop(s);
  closed.Poll();
  EXPECT_TRUE(closed.ChannelsOf(s).empty());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace Kinnoli::Sdl
