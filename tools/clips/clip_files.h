// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time clip files: mono Ogg Vorbis out of the generators, decoded back for the clip checks, and the
// clip-length index the game reads at start-up instead of opening every file.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Kinnoli::Clips {

/// The extension of every generated clip file.
inline constexpr const char* kExtension = ".ogg";

/// Bytes of an Ogg Vorbis file holding `samples` (mono, nominally in [-1, 1]) at `sampleRate`. `quality`
/// is Vorbis' VBR scale (0.0 to 1.0). The same input always gives the same bytes. Empty (with `error`
/// set) when the encoder refuses the settings.
std::vector<std::uint8_t> EncodeVorbis(std::span<const float> samples, int sampleRate, float quality,
                                       std::string& error);

struct Decoded {
  int sampleRate = 0;
  std::vector<float> samples;  ///< mono: several channels are averaged
};
/// The samples of an Ogg Vorbis file; nullopt when it cannot be read as one.
std::optional<Decoded> DecodeVorbis(const std::string& path);

/// A voice that stops while still loud sounds cut off. Its end is its last sample above kHearingFloor;
/// EndDropDb compares the kEndWindowSeconds before it with the whole clip.
inline constexpr float kHearingFloor = 0.001f;  // -60 dBFS
inline constexpr double kEndWindowSeconds = 0.02;

struct Levels {
  float peak = 0;          ///< largest magnitude, 1 = full scale
  double averageDb = -120;  ///< mean power of the whole clip, dB of full scale
  double endDropDb = 0;    ///< how far the end window sits under averageDb (0 for a silent clip)
};
Levels Measure(std::span<const float> samples, int sampleRate);

/// One row of the clip index.
struct IndexEntry {
  std::string name;   ///< the clip's name, its file's path under the asset folder without extension
  double seconds = 0;
  std::string file;   ///< path under the asset folder
};
/// The index text: a comment line, then "name<TAB>seconds<TAB>file" per clip, sorted by name.
std::string IndexText(std::vector<IndexEntry> entries);

}  // namespace Kinnoli::Clips
