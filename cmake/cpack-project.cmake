# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack before it makes a package. The source package CMake offers of itself would take the whole
# source folder, build folders and all, so it is refused in favour of the release tarball of tracked files.
if(CPACK_INSTALLED_DIRECTORIES)
  message(FATAL_ERROR "kinnoli: the source release is made by scripts/release.sh (the `dist` target: "
                      "cmake --build BUILD_DIR --target dist), from the tracked files only")
endif()
# CPack puts the project's summary before every component's description; with its own default summary it
# leaves the description alone, so each package's first line, its synopsis, is its own.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CPACK_DEFAULT_PACKAGE_DESCRIPTION_SUMMARY}")
