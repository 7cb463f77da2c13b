// SPDX-License-Identifier: GPL-3.0-or-later
// Loudness as listeners hear it (EBU R128 / ITU-R BS.1770): K-weighted, gated integrated loudness and the
// true peak between samples, so every clip of every voice and language can be brought to one level.
#pragma once
#include <span>
#include <vector>

namespace Kinnoli::Clips {

/// The level every voice clip is brought to, and how far above it nothing may reach.
inline constexpr double kTargetLufs = -18.0;
inline constexpr double kTruePeakCeilingDb = -1.0;

/// Integrated loudness in LUFS of a mono clip. A clip shorter than one 400 ms block is measured as one
/// block of its own length, so a single syllable has a loudness too. -120 for silence.
double IntegratedLoudness(std::span<const float> samples, int sampleRate);

/// The largest magnitude of the signal between its samples too (4x oversampled), in dB of full scale.
/// -120 for silence.
double TruePeakDb(std::span<const float> samples);

/// Brings a clip to `lufs` and keeps its true peak at or under `ceilingDb`: one gain for the whole clip,
/// and where that alone would pass the ceiling a look-ahead limiter lowers just the loud moments (then the
/// gain is corrected for what the limiter took). Silence stays as it is.
void NormalizeLoudness(std::vector<float>& samples, int sampleRate, double lufs, double ceilingDb);

}  // namespace Kinnoli::Clips
