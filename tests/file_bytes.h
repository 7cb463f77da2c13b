// SPDX-License-Identifier: GPL-3.0-or-later
// A file's bytes, whole, for tests that check what was written or set aside.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Kinnoli {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace Kinnoli
