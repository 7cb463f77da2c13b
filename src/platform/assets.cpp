/*
 * Finds the asset folder and registers the WAV files below it as named clips. RegisterClips walks
 * a folder tree, has WavLength work out each file's length from its headers without decoding any
 * sound, and passes name, length and path to AudioClips. The root set with SetRoot is only stored
 * for Root; RegisterClips works on the folder it is given.
 */
#include "platform/assets.h"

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

// WAV numbers are little-endian: the bytes 44 AC 00 00 give 44100. Each byte is widened before the
// shift, so a high top byte cannot run into a sign bit.
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
}  // namespace

std::string Assets::FindRoot(const std::string& executablePath) {
  if (const char* env = std::getenv("KINNOLI_ASSETS"); env && *env) {
    std::error_code ec;
    if (fs::is_directory(env, ec)) return env;
    // A bad override is reported, and the search goes on with the folders near the executable.
    Log::Warning(std::string("KINNOLI_ASSETS is not a folder: ") + env);
  }
  std::error_code ec;
  // Resolves symbolic links, so a linked launcher finds the assets beside the real executable:
  // /usr/bin/kinnoli leads to /usr/share/kinnoli/assets.
  fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
  if (ec) exe = fs::path(executablePath);
  fs::path dir = exe.parent_path();
  for (fs::path candidate : {dir / "assets", dir / ".." / "share" / "kinnoli" / "assets"})
    if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
  return {};
}

const std::string& Assets::Root() { return g_root; }
void Assets::SetRoot(std::string root) { g_root = std::move(root); }

// Walks the chunks until "data" and divides its size by the byte rate from "fmt ": 176400 bytes at
// 88200 per second give 2.0. Returns -1 for an unreadable file, an unlisted format or a "data"
// chunk that comes before "fmt ".
double Assets::WavLength(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), 12)) return -1;
  if (std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(head) + 8, 4) != "WAVE")
    return -1;
  std::uint32_t byteRate = 0;
  // The limit ends the walk through a damaged file after 64 chunks.
  for (int guard = 0; guard < 64; ++guard) {
    unsigned char chunk[8];
    if (!in.read(reinterpret_cast<char*>(chunk), 8)) return -1;
    std::string id(reinterpret_cast<char*>(chunk), 4);
    std::uint32_t size = U32(chunk + 4);
    if (id == "fmt ") {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return -1;
      byteRate = U32(fmt + 8);
      // PCM, and the compressed kinds SDL decodes (the web build packs its clips as ADPCM and mu-law);
      // their average byte rate gives the length to within one block.
      const std::uint16_t format = U16(fmt + 0);
      if (format != 1 && format != 0xFFFE && format != 2 && format != 6 && format != 7 && format != 0x11) return -1;
      // Skips the rest of the chunk plus the pad byte that follows an odd size: 18 leaves 2 to
      // skip, 17 leaves 1 and the pad.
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

// Returns 0 without a warning when the folder is missing. An unreadable sound is logged and
// skipped, while an error in the directory walk ends it with the clips found so far.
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
    // The name is the path below the root, with forward slashes and no extension: voices/cat.wav
    // becomes voices/cat.
    std::string name = rel.replace_extension().generic_string();
    AudioClips::RegisterFile(name, static_cast<float>(length), it->path().string());
    ++count;
  }
  return count;
}

}  // namespace Kinnoli
