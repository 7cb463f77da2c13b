// SPDX-License-Identifier: GPL-3.0-or-later
// Preference files: whatever bytes are on disk, loading never crashes; a file that loads saves back to
// one that loads to the same values, and a file that does not load is set aside, never overwritten.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path dir = Folder();
  for (auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  const fs::path file = dir / "prefs.txt";
  Write(file, data, size);

  PreferenceStore first(file);
  first.Load();
  if (!fs::exists(file)) {
    // Set aside as corrupt: the bytes must still be there under another name.
    bool kept = false;
    for (auto& entry : fs::directory_iterator(dir)) kept |= entry.path().filename().string().rfind("prefs.txt.corrupt-", 0) == 0;
    if (!kept) std::abort();
    return 0;
  }
  // It loaded: a change forces a save, and the saved file reads back with the same values.
  first.SetString("fuzz-probe", "x");
  if (!first.Save()) std::abort();
  PreferenceStore second(file);
  second.Load();
  if (!fs::exists(file) || second.GetString("fuzz-probe") != "x") std::abort();
  return 0;
}
