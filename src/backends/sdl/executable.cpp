// SPDX-License-Identifier: GPL-3.0-or-later
#include "backends/sdl/executable.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace Kinnoli::Sdl {

std::string ExecutableFolder(const char* argv0) {
  if (char* base = SDL_GetBasePath()) {
    std::string folder(base);
    SDL_free(base);
    return folder;
  }
  // A bare name was looked up in PATH by the shell; argv0 then says nothing about where the file is.
  const std::string given = argv0 ? argv0 : "";
  if (given.find('/') == std::string::npos) return {};
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::weakly_canonical(given, ec);
  if (ec) exe = given;
  return exe.parent_path().string();
}

}  // namespace Kinnoli::Sdl
