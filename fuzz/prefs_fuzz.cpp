// SPDX-License-Identifier: GPL-3.0-or-later
// Preference files: whatever bytes are on disk, loading never crashes; a whole file is left as it is, a
// damaged one is set aside with every byte, and what was kept saves to a file that reads back whole.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/services/prefs.h"

namespace fs = std::filesystem;
using Kinnoli::PreferenceStore;

namespace {
fs::path Folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("kinnoli-prefs-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    Kinnoli::Log::SetConsoleEnabled(false);
    return d;
  }();
  return dir;
}

void Write(const fs::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
}  // namespace

namespace {
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int Asides(const fs::path& dir, std::string* bytes) {
  int n = 0;
  for (auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("prefs.txt.corrupt-", 0) == 0) {
      ++n;
      if (bytes) *bytes = Read(entry.path());
    }
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path dir = Folder();
  for (auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  const fs::path file = dir / "prefs.txt";
  Write(file, data, size);
  const std::string input(reinterpret_cast<const char*>(data), size);

  PreferenceStore first(file);
  first.Load();
  if (!fs::exists(file)) {
    // Damaged: set aside with every byte, whatever was kept of it.
    std::string aside;
    if (Asides(dir, &aside) != 1 || aside != input) std::abort();
  } else if (Asides(dir, nullptr) != 0 || Read(file) != input) {
    std::abort();  // read whole: left exactly as it was
  }
  // Whatever was kept saves to a file that reads back whole, with no line dropped.
  first.SetString("fuzz-probe", "x");
  if (!first.Save()) std::abort();
  const int asides = Asides(dir, nullptr);
  PreferenceStore second(file);
  second.Load();
  if (!fs::exists(file) || Asides(dir, nullptr) != asides || second.GetString("fuzz-probe") != "x") std::abort();
  if (second.Dirty()) std::abort();
  return 0;
}
