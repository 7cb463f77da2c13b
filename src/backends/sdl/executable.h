// SPDX-License-Identifier: GPL-3.0-or-later
// Where the running binary really is, whichever way it was started (a path, PATH, a symlink).
#pragma once
#include <string>

namespace Kinnoli::Sdl {

/// The folder of the running executable as the system reports it, symlinks resolved. When the system cannot
/// tell, the folder of `argv0` if it names a path; else empty.
std::string ExecutableFolder(const char* argv0);

}  // namespace Kinnoli::Sdl
