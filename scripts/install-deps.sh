#!/usr/bin/env bash
# Installs the Debian packages Kinnoli needs to build, test and benchmark, only when some are missing.
set -euo pipefail

# The one list of required packages. Add new ones here (the window backend's SDL packages go at the end).
KINNOLI_PACKAGES=(
  cmake
  ninja-build
  g++
  pkg-config
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libcli11-dev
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
  clang
  python3
  libclang-rt-14-dev
  sox  # checking the length and level of the generated voice clips
  libbox2d-dev
  xvfb
  x11-utils  # xwininfo: the window-shape test reads the real window's size
)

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
