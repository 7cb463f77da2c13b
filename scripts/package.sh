#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages, installed under /usr: kinnoli_VERSION_ARCH.deb (the program),
# kinnoli-data_VERSION_all.deb (voices, music, icons: the same on every architecture) and, beside them,
# kinnoli-dbgsym_VERSION_ARCH.ddeb with the binary's symbols; prints how to install them.
# The compiler and linker flags are the distribution's (dpkg-buildflags: hardening, DEB_BUILD_OPTIONS and
# DEB_BUILD_MAINT_OPTIONS); DEB_BUILD_OPTIONS=nostrip leaves the binary whole and makes no -dbgsym
# package, and parallel=N sets the jobs unless --jobs does.
# Usage: scripts/package.sh [--jobs N] [BUILD_DIR]   (default build-play, the build play.sh uses; CI passes
#        its test build)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

usage() {
  echo "usage: scripts/package.sh [--jobs N] [BUILD_DIR]" >&2
  exit 2
}
jobs=""
dir=""
while (($# > 0)); do
  case "$1" in
    --jobs) (($# > 1)) && [[ "$2" =~ ^[1-9][0-9]*$ ]] || usage; jobs="$2"; shift 2 ;;
    -*) usage ;;
    *) [[ -z "$dir" ]] || usage; dir="$1"; shift ;;
  esac
done
dir="${dir:-build-play}"
options=" ${DEB_BUILD_OPTIONS:-} "
if [[ -z "$jobs" && "$options" =~ [[:space:]]parallel=([1-9][0-9]*)[[:space:]] ]]; then
  jobs="${BASH_REMATCH[1]}"
fi
jobs="${jobs:-${KINNOLI_JOBS:-$(nproc)}}"
debuginfo=ON
[[ "$options" != *" nostrip "* ]] || debuginfo=OFF

scripts/install-deps.sh --package
# CMake has no CPPFLAGS: the preprocessor's flags (-D_FORTIFY_SOURCE) go with the compiler's, as
# debhelper passes them.
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
flags=(-DCMAKE_INSTALL_PREFIX=/usr "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
  -DKINNOLI_DEB_DEBUGINFO="$debuginfo")
# The package installs under /usr, and the game falls back on the data folder it was configured for.
if [[ -f "$dir/CMakeCache.txt" ]]; then
  cmake -S . -B "$dir" "${flags[@]}"
else
  # No build type of CMake's own: the optimisation and debug flags are the distribution's (noopt too).
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DKINNOLI_TESTS=OFF -DKINNOLI_BENCH=OFF "${flags[@]}"
fi
cmake --build "$dir" --target kinnoli kinnoli_docs kinnoli_icons -j"$jobs"
rm -f "$dir"/kinnoli_*.deb "$dir"/kinnoli-data_*.deb "$dir"/kinnoli-dbgsym_*.ddeb
(cd "$dir" && cpack -G DEB)
# CPack lists the -dbgsym package's file by its path in the staging folder and gives it no documentation.
# Repacked as Debian's own build tools make one: md5sums by package path, and the documentation folder a
# link to the package it serves.
for ddeb in "$dir"/kinnoli-dbgsym_*.ddeb; do
  [[ -e "$ddeb" ]] || continue
  tree="$(mktemp -d "${TMPDIR:-/tmp}/kinnoli-dbgsym.XXXXXX")"
  dpkg-deb -R "$ddeb" "$tree/p"
  (cd "$tree/p" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum >DEBIAN/md5sums)
  mkdir -p "$tree/p/usr/share/doc"
  ln -s kinnoli "$tree/p/usr/share/doc/kinnoli-dbgsym"
  dpkg-deb --root-owner-group -Zxz -b "$tree/p" "$ddeb" >/dev/null
  rm -rf "$tree"
done
for deb in "$dir"/kinnoli_*.deb "$dir"/kinnoli-data_*.deb "$dir"/kinnoli-dbgsym_*.ddeb; do
  [[ -e "$deb" ]] && echo "package: $PWD/$deb ($(du -h "$deb" | cut -f1))"
done
echo "package: install with: sudo apt-get install ./$(ls "$dir"/kinnoli_*.deb) ./$(ls "$dir"/kinnoli-data_*.deb)"
