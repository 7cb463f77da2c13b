// The synthesized sound effects and music: present, well-formed, gentle on small ears, and reproducible.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

#include "platform/assets.h"
#include "synth.h"

#ifdef KINNOLI_SFX_ASSET_DIR
namespace {

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::error_code ec;
  std::vector<std::uint8_t> bytes(static_cast<size_t>(std::filesystem::file_size(path, ec)));
  std::ifstream in(path, std::ios::binary);
  if (ec || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return {};
  return bytes;
}

struct Pcm {
  unsigned channels = 0, rate = 0, bits = 0;
  std::vector<double> samples;  // full scale = 1
};

// Walks the RIFF chunks of a PCM WAV; `samples` stays empty when the file is not one.
Pcm ParseWav(const std::vector<std::uint8_t>& b) {
  auto u16 = [&](size_t at) { return static_cast<unsigned>(b[at] | b[at + 1] << 8); };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  Pcm pcm;
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return pcm;
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
    size_t size = u32(at + 4), body = at + 8;
    if (body + size > b.size()) return pcm;
    if (id == "fmt " && size >= 16 && u16(body) == 1) {
      pcm.channels = u16(body + 2);
      pcm.rate = u32(body + 4);
      pcm.bits = u16(body + 14);
    } else if (id == "data" && pcm.bits == 16) {
      pcm.samples.resize(size / 2);
      for (size_t i = 0; i < pcm.samples.size(); ++i) {
        const std::uint8_t* p = &b[body + 2 * i];
        pcm.samples[i] = static_cast<std::int16_t>(p[0] | p[1] << 8) / 32768.0;
      }
    }
    at = body + size + (size & 1);
  }
  return pcm;
}

// Share of the energy above `hz`, from 4096-point spectra of Hann-windowed frames: every frame of a
// short clip, 64 spread evenly over a long one (keeps the sanitizer run quick).
double EnergyAbove(const std::vector<double>& x, double rate, double hz) {
  constexpr size_t kN = 4096;
  const size_t hop = std::max(kN, x.size() / 64);
  double high = 0, all = 0;
  std::vector<std::complex<double>> f(kN);
  for (size_t start = 0; start + kN <= x.size(); start += hop) {
    for (size_t i = 0; i < kN; ++i)
      f[i] = x[start + i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kN));
    for (size_t i = 1, j = 0; i < kN; ++i) {  // bit-reversal, then iterative radix-2
      size_t bit = kN >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(f[i], f[j]);
    }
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
    for (size_t k = 1; k < kN / 2; ++k) {
      double e = std::norm(f[k]);
      all += e;
      if (static_cast<double>(k) * rate / kN > hz) high += e;
    }
  }
  return all > 0 ? high / all : 0;
}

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

std::string PathOf(const char* name) { return std::string(KINNOLI_SFX_ASSET_DIR) + "/" + name + ".wav"; }

TEST(SfxAssets, EveryClipIsAGentleCleanWavOfTheRightLength) {
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.name);
    const std::string path = PathOf(e.name);
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    double seconds = Kinnoli::Assets::WavLength(path);
    EXPECT_GE(seconds, e.minSeconds);
    EXPECT_LE(seconds, e.maxSeconds);

    Pcm pcm = ParseWav(ReadBytes(path));
    ASSERT_FALSE(pcm.samples.empty());
    EXPECT_EQ(pcm.channels, 1u);
    EXPECT_EQ(pcm.rate, 44100u);
    EXPECT_NEAR(static_cast<double>(pcm.samples.size()) / pcm.rate, seconds, 1e-3);

    double peak = 0, sum = 0;
    for (double s : pcm.samples) {
      peak = std::max(peak, std::abs(s));
      sum += s * s;
    }
    EXPECT_LE(peak, 0.71) << "peak " << Db(peak) << " dBFS";  // -3 dBFS
    EXPECT_GE(peak, 0.1) << "barely audible";
    // Faded at both ends, so starting or looping never clicks.
    EXPECT_LT(std::abs(pcm.samples.front()), 0.01);
    EXPECT_LT(std::abs(pcm.samples.back()), 0.01);
    EXPECT_LT(EnergyAbove(pcm.samples, pcm.rate, 10000), 1e-4);
    if (std::string(e.name).starts_with("music/")) {
      double rms = Db(std::sqrt(sum / static_cast<double>(pcm.samples.size())));
      EXPECT_GT(rms, -24);
      EXPECT_LT(rms, -17);
    }
  }
}

TEST(SfxAssets, FilesOnDiskAreWhatTheSynthesizerRendersNow) {
  for (const char* name : {"sfx/splash", "sfx/crack", "sfx/sparkle"}) {
    SCOPED_TRACE(name);
    Kinnoli::Sfx::Samples first = Kinnoli::Sfx::RenderClip(name);
    EXPECT_EQ(first, Kinnoli::Sfx::RenderClip(name));
    EXPECT_EQ(Kinnoli::Sfx::EncodeWav(first), ReadBytes(PathOf(name)));
  }
  EXPECT_TRUE(Kinnoli::Sfx::RenderClip("sfx/nothing").empty());
}

TEST(SfxSynth, LowPassKeepsLowTonesAndCutsHighOnes) {
  struct Case {
    double hz, minGain, maxGain;
  };
  for (Case c : {Case{500, 0.97, 1.01}, Case{12000, 0.0, 0.3}}) {
    SCOPED_TRACE(c.hz);
    Kinnoli::Sfx::Samples tone(44100);
    for (size_t i = 0; i < tone.size(); ++i)
      tone[i] = static_cast<float>(std::sin(2 * std::numbers::pi * c.hz * static_cast<double>(i) / 44100));
    Kinnoli::Sfx::Samples filtered = tone;
    Kinnoli::Sfx::LowPass(filtered, 6000);
    double in = 0, out = 0;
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
