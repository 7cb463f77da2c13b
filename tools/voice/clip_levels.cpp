// SPDX-License-Identifier: GPL-3.0-or-later
// Measures every voice clip of a built asset folder for the voice check (tools/voice/voice_check.py).
//
// Usage: kinnoli_clip_levels ASSET_DIR [--samples DIR] [--only NAME...]
//   prints  name<TAB>seconds<TAB>LUFS<TAB>true peak dBTP<TAB>lead silence s<TAB>trail silence s, a clip a line
//   DIR     each clip's decoded samples as raw little-endian float32 mono, DIR/<name with / as _>.f32,
//           with its sample rate in DIR/<...>.rate
// The clips are those voice.index lists; --only keeps the names given.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "clip_files.h"
#include "loudness.h"

namespace fs = std::filesystem;
using namespace Kinnoli;

namespace {

// Silence is what lies under the hearing floor the end-of-clip check uses.
double LeadSeconds(const Clips::Decoded& clip) {
  auto first = std::find_if(clip.samples.begin(), clip.samples.end(), [](float v) { return std::abs(v) > Clips::kHearingFloor; });
  return static_cast<double>(first - clip.samples.begin()) / clip.sampleRate;
}
double TrailSeconds(const Clips::Decoded& clip) {
  auto last = std::find_if(clip.samples.rbegin(), clip.samples.rend(), [](float v) { return std::abs(v) > Clips::kHearingFloor; });
  return static_cast<double>(last - clip.samples.rbegin()) / clip.sampleRate;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: kinnoli_clip_levels ASSET_DIR [--samples DIR] [--only NAME...]\n";
    return 2;
  }
  const fs::path assets = argv[1];
  fs::path samples;
  std::set<std::string> only;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--samples" && i + 1 < argc) {
      samples = argv[++i];
    } else if (arg == "--only") {
      for (++i; i < argc; ++i) only.insert(argv[i]);
    } else {
      std::cerr << "kinnoli_clip_levels: unknown argument " << arg << "\n";
      return 2;
    }
  }
  std::ifstream index(assets / "voice.index");
  if (!index) {
    std::cerr << "kinnoli_clip_levels: no voice.index in " << assets << "\n";
    return 1;
  }
  if (!samples.empty()) fs::create_directories(samples);
  int failed = 0;
  for (std::string line; std::getline(index, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t'), tab2 = line.rfind('\t');
    if (tab == std::string::npos || tab2 == tab) continue;
    const std::string name = line.substr(0, tab), file = line.substr(tab2 + 1);
    if (!only.empty() && !only.count(name)) continue;
    std::optional<Clips::Decoded> clip = Clips::DecodeVorbis((assets / file).string());
    if (!clip || clip->samples.empty()) {
      std::cerr << "kinnoli_clip_levels: cannot decode " << file << "\n";
      ++failed;
      continue;
    }
    std::printf("%s\t%.4f\t%.2f\t%.2f\t%.4f\t%.4f\n", name.c_str(),
                static_cast<double>(clip->samples.size()) / clip->sampleRate,
                Clips::IntegratedLoudness(clip->samples, clip->sampleRate), Clips::TruePeakDb(clip->samples),
                LeadSeconds(*clip), TrailSeconds(*clip));
    if (!samples.empty()) {
      std::string flat = name;
      std::replace(flat.begin(), flat.end(), '/', '_');
      std::ofstream raw(samples / (flat + ".f32"), std::ios::binary);
      raw.write(reinterpret_cast<const char*>(clip->samples.data()),
                static_cast<std::streamsize>(clip->samples.size() * sizeof(float)));
      std::ofstream(samples / (flat + ".rate")) << clip->sampleRate << "\n";
    }
  }
  return failed ? 1 : 0;
}
