// SPDX-License-Identifier: GPL-3.0-or-later
// Offline synthesizer for the game's sound effects and music: simple waves, envelopes, noise, filters.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Kinnoli::Sfx {

inline constexpr int kSampleRate = 44100;
/// Vorbis VBR quality of the written clips: music and effects keep more detail than the voices.
inline constexpr float kVorbisQuality = 0.4f;
/// Mono samples at kSampleRate, nominally in [-1, 1].
using Samples = std::vector<float>;

/// Every clip the generator writes, named by its path under the asset folder without ".wav"
/// ("sfx/pop", "music/track_0").
std::span<const char* const> ClipNames();
/// Renders one clip, finished: band-limited, faded in and out, levelled for playback. Same samples on
/// every call. Empty for an unknown name.
Samples RenderClip(std::string_view name);

/// Second-order Butterworth low-pass in place; `cutoffHz` is the -3 dB point.
void LowPass(Samples& samples, double cutoffHz);


}  // namespace Kinnoli::Sfx
