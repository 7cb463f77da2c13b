// SPDX-License-Identifier: GPL-3.0-or-later
// The clip indexes read at start-up: whatever bytes an index holds, reading never crashes, and every clip
// it yields has a name, a finite length in range and a file inside the asset folder.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/media/assets.h"

using Kinnoli::Assets;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Kinnoli::Log::SetConsoleEnabled(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const Assets::IndexedClip& clip : Assets::ParseClipIndex(text, "fuzz.index")) {
    if (clip.name.empty() || clip.name.find('\t') != std::string::npos) std::abort();
    if (!std::isfinite(clip.seconds) || clip.seconds < 0 || clip.seconds > Assets::kLongestClipSeconds) std::abort();
    if (clip.file.empty() || clip.file.find('\0') != std::string::npos) std::abort();
    // Joined to a folder, the file stays under it.
    const std::filesystem::path joined = (std::filesystem::path("/assets") / clip.file).lexically_normal();
    const std::string shown = joined.string();
    if (shown.rfind("/assets/", 0) != 0) std::abort();
  }
  return 0;
}
