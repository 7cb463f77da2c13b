#include "platform/assets.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/audio.h"
#include "platform/log.h"

namespace Kinnoli {
namespace fs = std::filesystem;
namespace {
std::string g_root;

std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
}  // namespace

// The build system compiles in where `cmake --install` puts the assets; a build without it still finds a
// build tree's folder.
#ifndef KINNOLI_CONFIGURED_ASSETS
#define KINNOLI_CONFIGURED_ASSETS ""
#endif
#ifndef KINNOLI_RELATIVE_ASSETS
#define KINNOLI_RELATIVE_ASSETS "../share/kinnoli/assets"
#endif

std::string Assets::ConfiguredRoot() { return KINNOLI_CONFIGURED_ASSETS; }

Assets::Search Assets::FindRoot(const std::string& executableFolder, const std::string& configuredFolder) {
  Search search;
  std::error_code ec;
  auto found = [&](const fs::path& candidate) {
    const std::string shown = candidate.lexically_normal().string();
    if (std::find(search.tried.begin(), search.tried.end(), shown) != search.tried.end()) return false;
    search.tried.push_back(shown);
    if (!fs::is_directory(candidate, ec)) return false;
    search.root = fs::weakly_canonical(candidate, ec).string();
    if (ec) search.root = candidate.lexically_normal().string();
    return true;
  };
  if (const char* env = std::getenv("KINNOLI_ASSETS"); env && *env) {
    if (found(env)) return search;
    Log::Warning(std::string("KINNOLI_ASSETS is not a folder: ") + env);
  }
  if (!executableFolder.empty()) {
    const fs::path dir(executableFolder);
    if (found(dir / "assets") || found(dir / KINNOLI_RELATIVE_ASSETS)) return search;
  }
  if (!configuredFolder.empty()) found(configuredFolder);
  return search;
}

const std::string& Assets::Root() { return g_root; }
void Assets::SetRoot(std::string root) { g_root = std::move(root); }

double Assets::WavLength(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), 12)) return -1;
  if (std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(head) + 8, 4) != "WAVE")
    return -1;
  std::uint32_t byteRate = 0;
  for (int guard = 0; guard < 64; ++guard) {
    unsigned char chunk[8];
    if (!in.read(reinterpret_cast<char*>(chunk), 8)) return -1;
    std::string id(reinterpret_cast<char*>(chunk), 4);
    std::uint32_t size = U32(chunk + 4);
    if (id == "fmt ") {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return -1;
      byteRate = U32(fmt + 8);
      if (U16(fmt + 0) != 1 && U16(fmt + 0) != 0xFFFE) return -1;  // PCM only
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
    } else if (id == "data") {
      if (byteRate == 0) return -1;
      // espeak-ng writes a streaming header with an unknown size; fall back to the file's size.
      if (size == 0 || size == 0xFFFFFFFFu) {
        std::streampos here = in.tellg();
        in.seekg(0, std::ios::end);
        size = static_cast<std::uint32_t>(in.tellg() - here);
      }
      return static_cast<double>(size) / byteRate;
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
    }
  }
  return -1;
}

int Assets::RegisterClips(const std::string& root) {
  std::error_code ec;
  if (root.empty() || !fs::is_directory(root, ec)) return 0;
  int count = 0;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".wav") continue;
    double length = WavLength(it->path().string());
    if (length < 0) {
      Log::Warning("Not a readable sound file: " + it->path().string());
      continue;
    }
    fs::path rel = fs::relative(it->path(), root, ec);
    std::string name = rel.replace_extension().generic_string();
    AudioClips::RegisterFile(name, static_cast<float>(length), it->path().string());
    ++count;
  }
  return count;
}

}  // namespace Kinnoli
