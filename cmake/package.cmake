# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` (from the build folder, scripts/package.sh) makes two packages of what `cmake --install`
# puts in place, under /usr: kinnoli_VERSION_ARCH.deb (the program, component `program`) and
# kinnoli-data_VERSION_all.deb (the clips, music and icons, the same on every architecture, component `data`),
# with kinnoli-dbgsym_VERSION_ARCH.ddeb beside them unless KINNOLI_DEB_DEBUGINFO is off.
# The source release is scripts/release.sh (the `dist` target): the tracked files only.
option(KINNOLI_DEB_DEBUGINFO "Strip the packaged binary into a -dbgsym package" ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kinnoli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kinnoli developers")
set(KINNOLI_MAINTAINER "Kinnoli developers <developers@kinnoli.app>" CACHE STRING
    "The package's Maintainer line: NAME <ADDRESS>")
set(CPACK_PACKAGE_CONTACT "${KINNOLI_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mini-games for toddlers, spoken in thirteen languages")
set(CPACK_PACKAGE_DESCRIPTION [=[
Kinnoli is a collection of short mini-games for children aged two to five.
A child picks a game from a picture menu and drags animals onto their
shadows on a duck boat, fits coloured shapes into their outlines, feeds an
animal, puts jigsaw pictures together, sorts toys, cooks a soup, matches
picture cards and drops fruits into a bowl where they merge. Every finished
game ends with a surprise egg that cracks into a sticker for the album.

Names and praise are spoken in thirteen languages. A parents' corner behind
a birth-year check offers kiosk mode, a play time per day and a second
spoken language. There are no ads, purchases or accounts, and nothing leaves
the computer.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program data)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME kinnoli)
set(CPACK_DEBIAN_DATA_PACKAGE_NAME kinnoli-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
# Each package's description opens with its own synopsis (cmake/cpack-project.cmake).
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_COMPONENT_DATA_DESCRIPTION "mini-games for toddlers (voices, music and icons)
${CPACK_PACKAGE_DESCRIPTION}

This package holds what is the same on every architecture: the names and
praise spoken in thirteen languages, the sound effects and music, the icons
and the privacy page.")
# Educational play for toddlers; the binary stays in bin/ like every other install of it (Debian keeps
# /usr/games for the games section).
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kinnoli.app/")
# The libraries come from dpkg-shlibdeps; the fonts are read at run time, so they are named here: every
# picture is an emoji, labels use DejaVu, with Droid for Chinese and Japanese and Lohit for Hindi.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "kinnoli-data (= ${PROJECT_VERSION}), fonts-noto-color-emoji, \
fonts-dejavu-core, fonts-droid-fallback, fonts-lohit-deva")
# The privacy page opens in the browser through xdg-open.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "xdg-utils")
# CPack strips the packaged binary and keeps its symbols, by build id, in kinnoli-dbgsym.
set(CPACK_DEBIAN_PROGRAM_DEBUGINFO_PACKAGE ${KINNOLI_DEB_DEBUGINFO})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_THREADS 0)  # xz on every core
# /etc/kinnoli.conf (install.cmake, in the program's package) is the administrator's to edit: a conffile,
# kept through upgrades.
file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles "/etc/kinnoli.conf\n")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack-project.cmake)
include(CPack)

# The release tarball: kinnoli-VERSION.tar.xz of the tracked files, in the build folder.
add_custom_target(dist
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/release.sh --out ${CMAKE_BINARY_DIR}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  USES_TERMINAL
  VERBATIM)
