// SPDX-License-Identifier: GPL-3.0-or-later
// The loudness meter and leveller the voice clips are made with: known signals read what the broadcast
// standard says they read, and levelling reaches the target without passing the true-peak ceiling.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "loudness.h"

using namespace Kinnoli::Clips;

namespace {

constexpr int kRate = 22050;

std::vector<float> Sine(double hz, double amplitude, double seconds, double phase = 0, int rate = kRate) {
  std::vector<float> s(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate + phase));
  return s;
}

// A full-scale 997 Hz sine reads -3.01 LUFS in one channel; loudness follows the amplitude in dB, at any
// rate, and a clip shorter than one block is still measured.
TEST(ClipLoudness, SinesReadTheStandardsLoudness) {
  struct Case {
    double amplitude, seconds;
    int rate;
    double lufs;
  } cases[] = {
      {1.0, 3, 48000, -3.01}, {1.0, 3, kRate, -3.01}, {0.1, 3, kRate, -23.01}, {0.5, 0.25, kRate, -9.03},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amplitude << " for " << c.seconds << " s at " << c.rate);
    EXPECT_NEAR(IntegratedLoudness(Sine(997, c.amplitude, c.seconds, 0, c.rate), c.rate), c.lufs, 0.05);
  }
  EXPECT_LE(IntegratedLoudness(std::vector<float>(kRate, 0.0f), kRate), -100);
}

// Gating: two seconds of silence on each side of a tone do not make it quieter (ungated they would take
// 4.8 dB off it; only the blocks that straddle its edges count a little).
TEST(ClipLoudness, SilenceAroundSpeechDoesNotCount) {
  std::vector<float> tone = Sine(997, 0.1, 2), padded(static_cast<std::size_t>(2 * kRate), 0.0f);
  padded.insert(padded.end(), tone.begin(), tone.end());
  padded.resize(padded.size() + static_cast<std::size_t>(2 * kRate), 0.0f);
  EXPECT_NEAR(IntegratedLoudness(padded, kRate), IntegratedLoudness(tone, kRate), 0.7);
}

// A quarter-rate sine sampled 45° off its crests: every sample is at 0.707 (-3 dB) but the wave reaches 1.
// It fades in and out, as clips do: a sudden start rings past the wave itself.
TEST(ClipLoudness, TruePeakFindsTheCrestBetweenSamples) {
  std::vector<float> s = Sine(kRate / 4.0, 1.0, 0.5, std::numbers::pi / 4);
  const std::size_t fade = kRate / 20;
  for (std::size_t i = 0; i < fade; ++i) {
    const auto gain = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / fade));
    s[i] *= gain;
    s[s.size() - 1 - i] *= gain;
  }
  float samplePeak = 0;
  for (float v : s) samplePeak = std::max(samplePeak, std::abs(v));
  EXPECT_NEAR(20 * std::log10(samplePeak), -3.01, 0.05);
  EXPECT_NEAR(TruePeakDb(s), 0.0, 0.3);
}

// Quiet speech is lifted to the target, loud is lowered; a clip whose peaks stand far above its average
// (a click over a murmur) is limited there and still reaches the target.
TEST(ClipLoudness, NormalizeReachesTheTargetUnderTheCeiling) {
  std::vector<float> murmur = Sine(300, 0.02, 1.5);
  for (std::size_t i = 0; i < murmur.size(); i += 2205) murmur[i] += 0.3f;  // a crackle of clicks
  const std::vector<std::vector<float>> clips = {Sine(440, 0.01, 1), Sine(440, 0.9, 1), murmur, Sine(440, 0.5, 0.15)};
  for (std::vector<float> clip : clips) {
    NormalizeLoudness(clip, kRate, kTargetLufs, kTruePeakCeilingDb);
    EXPECT_NEAR(IntegratedLoudness(clip, kRate), kTargetLufs, 0.3);
    EXPECT_LE(TruePeakDb(clip), kTruePeakCeilingDb + 0.1);
  }
}

}  // namespace
