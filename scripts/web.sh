#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build: toolchain, libraries from Debian's sources, the game in build-web/, a local server.
# Usage: scripts/web.sh [build|serve|test|libs|install]   (default: build)
#   build  toolchain, libraries (once, cached) and the page in build-web/
#   serve  serves build-web/ on http://127.0.0.1:$KINNOLI_WEB_PORT/ (default 8731)
#   test   plays the built page in headless Chromium with touch (tests/web/play.mjs)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"

# Debian's emscripten cannot fetch its own library ports, so every library is built here from Debian's
# source packages, once, into a cache folder outside the clone (kept between CI runs).
if [[ -n "${KINNOLI_WEB_CACHE-}" ]]; then
  cache="$KINNOLI_WEB_CACHE"
elif ((EUID == 0)); then
  cache=/var/cache/kinnoli-web
else
  cache="${XDG_CACHE_HOME:-$HOME/.cache}/kinnoli-web"
fi
port="${KINNOLI_WEB_PORT:-8731}"
jobs="${KINNOLI_WEB_JOBS:-$(nproc)}"

WEB_PACKAGES=(emscripten chromium nodejs npm dpkg-dev python3 gzip)
# Debian's Python, which has fontTools (the one first on PATH may be another).
py=/usr/bin/python3

apt_root() {
  if ((EUID == 0)); then
    env DEBIAN_FRONTEND=noninteractive "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo -n env DEBIAN_FRONTEND=noninteractive "$@"
  else
    echo "web: not root and no password-less sudo; run as root: $*" >&2
    exit 1
  fi
}

# The deb-src twin of the system's Debian entry, so `apt-get source` reaches the same archive.
add_deb_src() {
  local list=/etc/apt/sources.list.d/kinnoli-deb-src.sources
  [[ -f "$list" ]] && return 0
  local uris suites
  uris="$(grep -h '^URIs:.*debian$' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n1 | awk '{print $2}')"
  suites="$(grep -h -A1 '^URIs:.*debian$' /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -n 's/^Suites: //p' | head -n1)"
  uris="${uris:-http://deb.debian.org/debian}"
  suites="${suites:-bookworm}"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uris" "$suites" | apt_root tee "$list" >/dev/null
  apt_root apt-get update
}

install_toolchain() {
  scripts/install-deps.sh --web
  local missing=() pkg status
  for pkg in "${WEB_PACKAGES[@]}"; do
    status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
    if [[ -z "$status" || -n "${status//install ok installed/}" ]]; then missing+=("$pkg"); fi
  done
  # nodesource's nodejs carries npm itself; Debian's npm would conflict with it.
  if command -v npm >/dev/null 2>&1; then
    local keep=()
    for pkg in "${missing[@]}"; do [[ "$pkg" == npm || "$pkg" == nodejs ]] || keep+=("$pkg"); done
    missing=(${keep[@]+"${keep[@]}"})
  fi
  if ((${#missing[@]})); then
    echo "web: installing ${missing[*]}"
    apt_root apt-get update
    apt_root apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
  fi
  add_deb_src
}

# --- libraries -------------------------------------------------------------------------------------------
prefix="$cache/prefix"
srcdir="$cache/src"
# Everything the game links is built with threads: the picture worker and the disk writer need them.
lib_flags="-pthread -O2"
export NODE_PATH=/usr/share/nodejs  # Debian's emscripten finds its acorn there

# Unpacks Debian's source package PKG into $srcdir and prints its folder.
fetch_source() {
  local pkg="$1" dir
  mkdir -p "$srcdir"
  dir="$(find "$srcdir" -maxdepth 1 -mindepth 1 -type d -name "$2-[0-9]*" | head -n1)"
  if [[ -z "$dir" ]]; then
    (cd "$srcdir" && apt-get source -qq "$pkg" >/dev/null)
    dir="$(find "$srcdir" -maxdepth 1 -mindepth 1 -type d -name "$2-[0-9]*" | head -n1)"
  fi
  [[ -n "$dir" ]] || { echo "web: no source folder for $pkg" >&2; return 1; }
  echo "$dir"
}

# cmake_lib NAME PKG DIRPREFIX [cmake options...]: configures, builds and installs one static library.
cmake_lib() {
  local name="$1" pkg="$2" dirname="$3"
  shift 3
  # The stamp names the options too: a library whose options changed is built again.
  local stamp
  stamp="$prefix/.built-$name-$(printf '%s\n' "$@" | sha256sum | cut -c1-12)"
  [[ -f "$stamp" ]] && return 0
  local dir log="$cache/log/$name.log" t0=$SECONDS
  mkdir -p "$cache/log"
  dir="$(fetch_source "$pkg" "$dirname")"
  echo "web: building $name from $(basename "$dir")"
  rm -rf "$cache/build/$name"
  if ! {
    emcmake cmake -S "$dir" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$lib_flags" \
      -DCMAKE_CXX_FLAGS="$lib_flags" "$@" &&
      cmake --build "$cache/build/$name" -j"$jobs" && cmake --install "$cache/build/$name"
  } >"$log" 2>&1; then
    echo "web: building $name failed; the end of $log:" >&2
    tail -n 30 "$log" >&2
    return 1
  fi
  touch "$stamp"
  echo "web: $name built in $((SECONDS - t0)) s"
}

# zlib's CMake file wants a Windows resource even for a static build: its dozen sources are compiled here.
lib_zlib() {
  [[ -f "$prefix/.built-zlib" ]] && return 0
  local dir obj="$cache/build/zlib"
  dir="$(fetch_source zlib zlib)"
  echo "web: building zlib from $(basename "$dir")"
  rm -rf "$obj" && mkdir -p "$obj" "$prefix/lib" "$prefix/include"
  cp "$dir/zlib.h" "$prefix/include/"
  # A configure run by CMake moves zconf.h aside.
  if [[ -f "$dir/zconf.h" ]]; then cp "$dir/zconf.h" "$prefix/include/"; else cp "$dir/zconf.h.included" "$prefix/include/zconf.h"; fi
  local c
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
    uncompr zutil; do
    emcc $lib_flags -DHAVE_UNISTD_H -I"$prefix/include" -c "$dir/$c.c" -o "$obj/$c.o"
  done
  emar rcs "$prefix/lib/libz.a" "$obj"/*.o
  touch "$prefix/.built-zlib"
}
lib_png() {
  cmake_lib png libpng1.6 libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}
lib_freetype() {
  # With libpng for the colour emoji font's bitmaps; HarfBuzz is built afterwards on top of it.
  cmake_lib freetype freetype freetype -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include"
}
lib_harfbuzz() {
  cmake_lib harfbuzz harfbuzz harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIR_ft2build="$prefix/include/freetype2" \
    -DFREETYPE_INCLUDE_DIR_freetype2="$prefix/include/freetype2"
}
lib_sdl() {
  cmake_lib sdl2 libsdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON \
    -DSDL_TESTS=OFF -DSDL2_DISABLE_SDL2MAIN=ON
}
lib_ttf() {
  cmake_lib ttf libsdl2-ttf libsdl2-ttf -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIR_ft2build="$prefix/include/freetype2" \
    -DFREETYPE_INCLUDE_DIR_freetype2="$prefix/include/freetype2" -Dharfbuzz_LIBRARY="$prefix/lib/libharfbuzz.a" \
    -Dharfbuzz_INCLUDE_PATH="$prefix/include/harfbuzz" -Dharfbuzz_DIR="$prefix/lib/cmake/harfbuzz"
}
lib_mixer() {
  # The game's clips and music are Ogg Vorbis (stb_vorbis, inside SDL_mixer's sources) and WAV.
  cmake_lib mixer libsdl2-mixer libsdl2-mixer -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
}
lib_image() {
  # stb for PNG and JPEG, nanosvg for SVG: both inside SDL_image's own sources.
  cmake_lib image libsdl2-image libsdl2-image -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_DEPS_SHARED=OFF
}
lib_box2d() {
  cmake_lib box2d box2d box2d -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_DOCS=OFF
}

build_libs() {
  local t0=$SECONDS
  mkdir -p "$prefix"
  # SDL's configure runs its checks one at a time: the font chain builds beside it.
  lib_sdl >"$cache/sdl.out" 2>&1 &
  local sdl_pid=$!
  lib_zlib && lib_png && lib_freetype && lib_harfbuzz && lib_box2d
  local sdl_rc=0
  wait "$sdl_pid" || sdl_rc=$?
  cat "$cache/sdl.out"
  ((sdl_rc == 0)) || return "$sdl_rc"
  lib_ttf && lib_mixer && lib_image
  # CLI11 is headers only: Debian's copy, beside the libraries (the toolchain must not see /usr/include).
  rm -rf "$prefix/include/CLI" && cp -r /usr/include/CLI "$prefix/include/CLI"
  echo "web: libraries ready in $prefix ($((SECONDS - t0)) s)"
}

# --- the game --------------------------------------------------------------------------------------------
out="$root/build-web"

build_game() {
  local t0=$SECONDS
  # Voices, sounds and music come from a native build of the generators (they run at build time).
  cmake -S . -B "$out/native" -G Ninja -DKINNOLI_TESTS=OFF -DKINNOLI_BENCH=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$out/native" --target kinnoli_assets -j"$jobs"
  # The page's data holds everything but the voices, which come in their language's pack (the clip
  # indexes, in the data, still name every clip with its length).
  rm -rf "$out/assets" && mkdir -p "$out/assets"
  (cd "$out/native/assets" && find . -mindepth 1 -maxdepth 1 ! -name voice -exec cp -r {} "$out/assets/" \;)
  voice_packs "$out/native/assets/voice" "$out"
  # The fonts cut to the characters the game's sources and data hold (the emoji font to its used emoji).
  local roots=(src assets)
  [[ -d po ]] && roots+=(po)
  "$py" scripts/web-fonts.py "$out/fonts" "${roots[@]}" -- "${WEB_FONTS[@]}"
  # ccache does not know emcc; the web compile goes without it.
  CMAKE_CXX_COMPILER_LAUNCHER= CMAKE_C_COMPILER_LAUNCHER= emcmake cmake -S . -B "$out" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DKINNOLI_WEB_PREFIX="$prefix" -DKINNOLI_WEB_ASSETS="$out/assets" \
    -DKINNOLI_WEB_FONTS="$out/fonts" >/dev/null
  cmake --build "$out" --target kinnoli -j"$jobs"
  shrink_wasm "$out/index.wasm"
  # The files under their content's hash, the icons, the service worker and the compressed copies.
  "$py" scripts/web-publish.py "$out" "$out/site" assets/icons/kinnoli.svg src/backends/web/sw.js
  echo "web: page built in $out/site ($((SECONDS - t0)) s)"
  sizes
}

WEB_FONTS=(/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf /usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf)

# binaryen's size passes over the linked code, once per link (a stamp beside it names the code it made).
shrink_wasm() {
  local wasm="$1" stamp="$1.shrunk"
  [[ -f "$stamp" && "$(sha256sum <"$wasm")" == "$(cat "$stamp")" ]] && return 0
  local before
  before=$(stat -c %s "$wasm")
  wasm-opt -Oz --enable-threads --enable-bulk-memory --enable-sign-ext --enable-mutable-globals \
    --enable-nontrapping-float-to-int "$wasm" -o "$wasm.tmp"
  mv "$wasm.tmp" "$wasm"
  sha256sum <"$wasm" >"$stamp"
  echo "web: index.wasm shrunk from $before to $(stat -c %s "$wasm") bytes"
}

# One file per language, fetched by the page when that language is wanted (the stored one before the game
# starts), and voice-packs.json, the index of the files inside each.
voice_packs() {
  python3 - "$1" "$2" <<'PY'
import json, os, sys
voices, out = sys.argv[1:]
index = {}
for code in sorted(os.listdir(voices)):
    files, blob = [], bytearray()
    for name in sorted(os.listdir(os.path.join(voices, code))):
        with open(os.path.join(voices, code, name), "rb") as f:
            data = f.read()
        files.append([name, len(blob), len(data)])
        blob += data
    with open(os.path.join(out, "voice-%s.pack" % code), "wb") as f:
        f.write(blob)
    index[code] = {"pack": "voice-%s.pack" % code, "files": files}
with open(os.path.join(out, "voice-packs.json"), "w") as f:
    json.dump(index, f, separators=(",", ":"))
PY
}

# What a first visit in the default language downloads before the game's first frame, as the server
# sends it to a browser that takes Brotli (the web test measures the real figure).
sizes() {
  local code="${KINNOLI_WEB_LOCALE:-en}" f file total=0 size
  local site="$out/site"
  for f in index.html "index.*.js" "index.worker.*.js" "index.*.wasm" "index.*.data" "voice-packs.*.json" \
    "voice-$code.*.pack" "sound-worklet.*.js"; do
    # shellcheck disable=SC2086
    for file in $site/$f; do
      [[ -f "$file" ]] || continue
      if [[ -f "$file.br" ]]; then size=$(stat -c %s "$file.br"); else size=$(stat -c %s "$file"); fi
      total=$((total + size))
    done
  done
  echo "web: first download $total bytes (Brotli where it helps)"
}

serve() {
  [[ -f "$out/site/index.html" ]] || { echo "web: no build in $out/site; run scripts/web.sh first" >&2; exit 1; }
  exec node "$root/scripts/web-serve.mjs" "$out/site" "$port"
}

case "${1-build}" in
  install) install_toolchain ;;
  libs) install_toolchain && build_libs ;;
  build) install_toolchain && build_libs && build_game ;;
  serve) serve ;;
  test)
    [[ -f "$out/site/index.html" ]] || { echo "web: no build in $out/site; run scripts/web.sh first" >&2; exit 1; }
    (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    KINNOLI_WEB_PORT="$port" node tests/web/play.mjs "$out"
    ;;
  *) echo "usage: scripts/web.sh [build|serve|test|libs|install]" >&2; exit 2 ;;
esac
