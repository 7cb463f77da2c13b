#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Kinnoli needs, only when some are missing.
# Usage: scripts/install-deps.sh [--play|--package|--web]
#   --play     only what building and playing the game needs (play.sh)
#   --package  that and what building the .deb needs (package.sh)
#   --web      all of it and what the web page's build step adds (web.sh)
#   (none)     all of it and what testing, fuzzing and benchmarking add (test.sh, CI, the other scripts)
set -euo pipefail

# What building and playing needs: the tool chain, the libraries, the fonts the game draws with, the voices and
# the icon drawer.
PLAY_PACKAGES=(
  cmake
  ninja-build
  g++
  pkg-config
  libcli11-dev
  libbox2d-dev
  libsdl2-dev
  libsdl2-ttf-dev
  libsdl2-mixer-dev
  libvorbis-dev  # the clips are encoded as Ogg Vorbis at build time
  libsdl2-image-dev
  libfribidi-dev      # text: bidirectional order
  libharfbuzz-dev     # text: the script of each run
  libfontconfig-dev   # text: fonts by family and language
  fonts-noto-color-emoji
  fonts-dejavu-core
  fonts-droid-fallback
  fonts-lohit-deva
  espeak-ng
  python3-venv   # Piper's voices run in a virtual environment made at build time (tools/voice)
  rubberband-cli # the Piper voice's animal calls are pitch-shifted
  librsvg2-bin  # rsvg-convert draws the menu icons from the SVG
  gettext  # msgfmt compiles the translations (po/) at build time
)
# What building the .deb adds: dpkg-shlibdeps finds the libraries' packages, and CPack runs file on the binary.
PACKAGE_PACKAGES=(
  dpkg-dev
  file
)
# What testing adds: the test and benchmark libraries, the fuzzer's clang and runtime, Xvfb for screenshots,
# sox for checking clips, Python for the kill test, and the validators of the install check.
TEST_PACKAGES=(
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  clang
  libclang-rt-14-dev
  python3
  sox
  xvfb
  x11-utils  # xwininfo: the window-shape test reads the real window's size
  desktop-file-utils
  appstream
  lintian
  man-db
)
# What the web page's build step adds (web.sh; its toolchain and browser it installs itself): the fonts cut
# to the glyphs the game draws, the wasm shrunk, the files precompressed, the manifest's PNG icons.
WEB_PACKAGES=(
  python3-fonttools
  binaryen
  brotli
  gzip
  librsvg2-bin
)

case "${1-}" in
  --play) KINNOLI_PACKAGES=("${PLAY_PACKAGES[@]}") ;;
  --package) KINNOLI_PACKAGES=("${PLAY_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}") ;;
  "") KINNOLI_PACKAGES=("${PLAY_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  --web) KINNOLI_PACKAGES=("${PLAY_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}") ;;
  *)
    echo "usage: scripts/install-deps.sh [--play|--package|--web]" >&2
    exit 2
    ;;
esac

missing=()
for pkg in "${KINNOLI_PACKAGES[@]}"; do
  status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
  # A multi-arch package installed for several architectures repeats the status, once per arch.
  if [[ -z "$status" || -n "${status//install ok installed/}" ]]; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#KINNOLI_PACKAGES[@]} packages present."
  exit 0
fi

echo "install-deps: missing: ${missing[*]}"

sudo_cmd=()
if ((EUID != 0)); then
  # Never prompt: CI has no terminal, and a hung password prompt is worse than a clear message.
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo_cmd=(sudo -n)
  else
    echo "install-deps: not root and no password-less sudo; run as root:" >&2
    echo "  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
fi

# env carries DEBIAN_FRONTEND past sudo, which would otherwise drop it.
${sudo_cmd[@]+"${sudo_cmd[@]}"} env DEBIAN_FRONTEND=noninteractive apt-get update
${sudo_cmd[@]+"${sudo_cmd[@]}"} env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${missing[@]}"
echo "install-deps: installed ${missing[*]}"
