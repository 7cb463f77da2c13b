#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package kinnoli_VERSION_ARCH.deb (installed under /usr) and prints how to install it.
# Usage: scripts/package.sh [BUILD_DIR]   (default build-play, the build play.sh uses; CI passes build)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if (($# > 1)); then
  echo "usage: scripts/package.sh [BUILD_DIR]" >&2
  exit 2
fi
dir="${1:-build-play}"
scripts/install-deps.sh --package
# The package installs under /usr, and the game falls back on the data folder it was configured for.
if [[ -f "$dir/CMakeCache.txt" ]]; then
  cmake -S . -B "$dir" -DCMAKE_INSTALL_PREFIX=/usr
else
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKINNOLI_TESTS=OFF -DKINNOLI_BENCH=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr
fi
cmake --build "$dir" --target kinnoli kinnoli_docs -j"$(nproc)"
rm -f "$dir"/kinnoli_*.deb
(cd "$dir" && cpack -G DEB)
deb="$(ls "$dir"/kinnoli_*.deb)"
echo "package: $PWD/$deb"
echo "package: install it with: sudo apt-get install ./$deb"
