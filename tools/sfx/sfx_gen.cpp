// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: synthesizes the game's sound effects and music into an asset folder as Ogg Vorbis, and
// lists their lengths in <asset folder>/sfx.index.
// Usage: kinnoli_sfx_gen <asset folder>. Files whose bytes are already right are left untouched.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "clip_files.h"
#include "synth.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kIndexFile = "sfx.index";

bool SameBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  if (fs::file_size(path, ec) != bytes.size() || ec) return false;
  std::ifstream in(path, std::ios::binary);
  std::vector<char> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return old.size() == bytes.size() && std::equal(old.begin(), old.end(), bytes.begin(),
                                                  [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// Writes beside the target and renames, so a reader never sees half a file.
bool Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  fs::path partial = path;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  fs::rename(partial, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <asset folder>\n", argv[0]);
    return 2;
  }
  const auto began = std::chrono::steady_clock::now();
  const fs::path root = argv[1];
  const auto names = Kinnoli::Sfx::ClipNames();

  // Each clip renders on its own; the long music tracks dominate, so spread them over threads.
  std::vector<std::vector<std::uint8_t>> encoded(names.size());
  std::vector<std::string> errors(names.size());
  std::vector<Kinnoli::Clips::IndexEntry> index(names.size());
  {
    std::vector<std::jthread> workers;
    for (size_t i = 0; i < names.size(); ++i)
      workers.emplace_back([&, i] {
        const Kinnoli::Sfx::Samples samples = Kinnoli::Sfx::RenderClip(names[i]);
        encoded[i] = Kinnoli::Clips::EncodeVorbis(samples, Kinnoli::Sfx::kSampleRate, Kinnoli::Sfx::kVorbisQuality, errors[i]);
        const std::string file = std::string(names[i]) + Kinnoli::Clips::kExtension;
        index[i] = {names[i], static_cast<double>(samples.size()) / Kinnoli::Sfx::kSampleRate, file};
      });
  }

  int written = 0, failed = 0;
  auto put = [&](const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    if (SameBytes(path, bytes)) return;
    if (Write(path, bytes)) {
      ++written;
    } else {
      ++failed;
      std::fprintf(stderr, "kinnoli_sfx_gen: cannot write %s\n", path.string().c_str());
    }
  };
  for (size_t i = 0; i < names.size(); ++i) {
    if (encoded[i].empty()) {
      ++failed;
      std::fprintf(stderr, "kinnoli_sfx_gen: %s: %s\n", names[i], errors[i].c_str());
      continue;
    }
    put(root / index[i].file, encoded[i]);
    std::error_code ec;
    fs::remove(root / (std::string(names[i]) + ".wav"), ec);  // left by builds that wrote WAV
  }
  if (failed == 0) {
    const std::string text = Kinnoli::Clips::IndexText(index);
    put(root / kIndexFile, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
  std::printf("kinnoli_sfx_gen: %zu clips, %d rewritten, in %lld ms\n", names.size(), written,
              static_cast<long long>(ms.count()));
  return failed == 0 ? 0 : 1;
}
