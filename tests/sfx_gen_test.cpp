// SPDX-License-Identifier: GPL-3.0-or-later
// The synthesized sound effects and music: present, well-formed, gentle on small ears, and reproducible.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

#include "clip_files.h"
#include "platform/media/assets.h"
#include "platform/media/audio.h"
#include "platform/core/log.h"
#include "synth.h"

#ifdef KINNOLI_SFX_ASSET_DIR
namespace {

// Tests the sound clips from three sides: the files on disk, the renderer that makes them, and the
// low-pass filter alone. Each clip in the table is decoded and measured for length, peak, fades
// and high-frequency energy, and its length is compared with the registered one. Three clips are
// also rendered and encoded again and must match their files byte for byte. The filter is judged
// by the gain it gives two pure tones. All of it is compiled only when KINNOLI_SFX_ASSET_DIR is
// defined.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::error_code ec;
  std::vector<std::uint8_t> bytes(static_cast<size_t>(std::filesystem::file_size(path, ec)));
  std::ifstream in(path, std::ios::binary);
  if (ec || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return {};
  return bytes;
}

// Share of the energy above `hz`, from 4096-point spectra of Hann-windowed frames: every frame of a
// short clip, 64 spread evenly over a long one (keeps the sanitizer run quick).
double EnergyAbove(const std::vector<double>& x, double rate, double hz) {
  constexpr size_t kN = 4096;
  // Frames sit end to end until a clip passes 262144 samples, about 5.9 s at 44100 Hz; beyond that
  // the hop grows. A 60 s track has 2646000 samples and so a hop of 41343. Samples after the last
  // whole frame are not measured.
  const size_t hop = std::max(kN, x.size() / 64);
  double high = 0, all = 0;
  std::vector<std::complex<double>> f(kN);
  for (size_t start = 0; start + kN <= x.size(); start += hop) {
    for (size_t i = 0; i < kN; ++i)
      f[i] = x[start + i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kN));
    // Here j is i with its 12 bits reversed, kept up to date by adding one at the top bit and
    // carrying downwards: i = 1, 2, 3 gives j = 2048, 1024, 3072. Swapping only when i < j
    // exchanges each pair once; without that test the second visit would undo the first.
    for (size_t i = 1, j = 0; i < kN; ++i) {  // bit-reversal, then iterative radix-2
      size_t bit = kN >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(f[i], f[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 points into one of len points, which
    // works in place only because the input was reordered above.
    for (size_t len = 2; len <= kN; len <<= 1) {
      std::complex<double> w = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
      for (size_t i = 0; i < kN; i += len) {
        std::complex<double> wk = 1;
        for (size_t k = 0; k < len / 2; ++k, wk *= w) {
          std::complex<double> u = f[i + k], v = f[i + k + len / 2] * wk;
          f[i + k] = u + v;
          f[i + k + len / 2] = u - v;
        }
      }
    }
    // Bin 0, the constant offset, is left out, and the upper half only mirrors the lower one for
    // real input. Bin k stands for k * rate / 4096 Hz, so at 44100 Hz a limit of 10000 counts from
    // bin 929 upwards.
    for (size_t k = 1; k < kN / 2; ++k) {
      double e = std::norm(f[k]);
      all += e;
      if (static_cast<double>(k) * rate / kN > hz) high += e;
    }
  }
  // Silence, or a clip shorter than one frame, has no energy to divide by and gives 0.
  return all > 0 ? high / all : 0;
}

// Amplitude 1 is 0 dB and 0.5 is about -6 dB; zero gives minus infinity.
double Db(double amplitude) { return 20 * std::log10(amplitude); }

struct Expected {
  const char* name;
  double minSeconds, maxSeconds;
};
constexpr Expected kExpected[] = {
    {"sfx/pop", 0.15, 0.4},     {"sfx/oo", 0.45, 0.8},      {"sfx/splash", 0.5, 0.9},
    {"sfx/honk", 0.7, 1.1},     {"sfx/swish", 0.15, 0.8},   {"sfx/suction", 0.2, 0.9},
    {"sfx/click", 0.05, 0.2},   {"sfx/crack", 0.6, 1.0},    {"sfx/merge", 0.2, 0.8},
    {"sfx/drop", 0.15, 0.6},    {"sfx/sparkle", 0.3, 1.5},  {"sfx/cheer", 1.2, 1.8},
    {"music/track_0", 60, 90},  {"music/track_1", 60, 90},  {"music/track_2", 60, 90},
    {"music/lullaby", 80, 95},
};

std::string PathOf(const char* name) {
  return std::string(KINNOLI_SFX_ASSET_DIR) + "/" + name + Kinnoli::Clips::kExtension;
}

TEST(SfxAssets, EveryClipIsAGentleCleanClipOfTheRightLength) {
  Kinnoli::Log::SetConsoleEnabled(false);
  // Registration has to come before the lookups by name in the loop.
  ASSERT_GT(Kinnoli::Assets::RegisterClips(KINNOLI_SFX_ASSET_DIR), 0);
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.name);
    std::optional<Kinnoli::Clips::Decoded> clip = Kinnoli::Clips::DecodeVorbis(PathOf(e.name));
    ASSERT_TRUE(clip && !clip->samples.empty()) << "missing or not Ogg Vorbis";
    EXPECT_EQ(clip->sampleRate, 44100);
    const double seconds = static_cast<double>(clip->samples.size()) / clip->sampleRate;
    EXPECT_GE(seconds, e.minSeconds);
    EXPECT_LE(seconds, e.maxSeconds);
    Kinnoli::ClipRef registered = Kinnoli::AudioClips::Get(e.name);
    ASSERT_NE(registered, nullptr) << "not in sfx.index";
    EXPECT_NEAR(registered->length, seconds, 1e-3);
    std::vector<double> samples(clip->samples.begin(), clip->samples.end());

    double peak = 0, sum = 0;
    for (double s : samples) {
      peak = std::max(peak, std::abs(s));
      sum += s * s;
    }
    EXPECT_LE(peak, 0.71) << "peak " << Db(peak) << " dBFS";  // -3 dBFS
    EXPECT_GE(peak, 0.1) << "barely audible";
    // Faded at both ends, so starting or looping never clicks.
    EXPECT_LT(std::abs(samples.front()), 0.01);
    EXPECT_LT(std::abs(samples.back()), 0.01);
    EXPECT_LT(EnergyAbove(samples, clip->sampleRate, 10000), 1e-4);
    // Only music has a loudness window: -24 to -17 dB is an RMS amplitude of roughly 0.063 to
    // 0.141.
    if (std::string(e.name).starts_with("music/")) {
      double rms = Db(std::sqrt(sum / static_cast<double>(samples.size())));
      EXPECT_GT(rms, -24);
      EXPECT_LT(rms, -17);
    }
  }
}

// Rendering twice tells a renderer that varies between runs apart from files that no longer match
// it. A change to the synthesis, the sample rate or the Vorbis quality needs these files to be
// generated again.
TEST(SfxAssets, FilesOnDiskAreWhatTheSynthesizerRendersNow) {
  for (const char* name : {"sfx/splash", "sfx/crack", "sfx/sparkle"}) {
    SCOPED_TRACE(name);
    Kinnoli::Sfx::Samples first = Kinnoli::Sfx::RenderClip(name);
    EXPECT_EQ(first, Kinnoli::Sfx::RenderClip(name));
    std::string error;
    EXPECT_EQ(Kinnoli::Clips::EncodeVorbis(first, Kinnoli::Sfx::kSampleRate, Kinnoli::Sfx::kVorbisQuality, error), ReadBytes(PathOf(name)));
  }
  EXPECT_TRUE(Kinnoli::Sfx::RenderClip("sfx/nothing").empty());
}

TEST(SfxSynth, LowPassKeepsLowTonesAndCutsHighOnes) {
  struct Case {
    double hz, minGain, maxGain;
  };
  // One tone lies far below the 6000 Hz cutoff and must pass almost unchanged; the other lies an
  // octave above it and may keep at most 30 percent of its amplitude.
  for (Case c : {Case{500, 0.97, 1.01}, Case{12000, 0.0, 0.3}}) {
    SCOPED_TRACE(c.hz);
    Kinnoli::Sfx::Samples tone(44100);
    for (size_t i = 0; i < tone.size(); ++i)
      tone[i] = static_cast<float>(std::sin(2 * std::numbers::pi * c.hz * static_cast<double>(i) / 44100));
    Kinnoli::Sfx::Samples filtered = tone;
    Kinnoli::Sfx::LowPass(filtered, 6000);
    double in = 0, out = 0;
    // Skipping 4410 samples drops the first 0.1 s. The root of the energy ratio is then the
    // amplitude gain, with no need to line up the phases of the two signals.
    for (size_t i = 4410; i < tone.size(); ++i) {  // past the filter's settling
      in += static_cast<double>(tone[i]) * tone[i];
      out += static_cast<double>(filtered[i]) * filtered[i];
    }
    double gain = std::sqrt(out / in);
    EXPECT_GE(gain, c.minGain);
    EXPECT_LE(gain, c.maxGain);
  }
}

}  // namespace
#endif
