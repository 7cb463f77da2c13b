#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what a user and a packager get, failing on the first problem:
#  1. `cmake --install BUILD_DIR --prefix ~/.local` in a throwaway home keeps the binary's symbols (and
#     `--strip` takes them); the installed game, started by name through PATH from another folder, plays a
#     short headless duck-boat game that speaks and warns about nothing; the README's reset (removing
#     ~/.local/share/kinnoli) leaves the next start speaking; the desktop entry and metainfo validate; the
#     uninstall target leaves only the player's data folder, and no empty folder.
#  2. A games layout (bin in games/, data in share/games/) still puts the menu files under share/ and the
#     game still finds its data.
#  3. scripts/package.sh makes kinnoli (with /etc/kinnoli.conf as a conffile) and kinnoli-data
#     (Architecture: all, the same version) and the -dbgsym package; lintian --pedantic finds no error, no warning and no hardening tag in either .deb.
# Usage: scripts/install-check.sh [BUILD_DIR]   (default build; it is left configured for /usr)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if (($# > 1)); then
  echo "usage: scripts/install-check.sh [BUILD_DIR]" >&2
  exit 2
fi
dir="${1:-build}"
if [[ ! -x "$dir/kinnoli" ]]; then
  echo "install-check: no $dir/kinnoli; build it first (scripts/test.sh)" >&2
  exit 1
fi
tmp="$(mktemp -d "${TMPDIR:-/tmp}/kinnoli-install.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "install-check: FAILED: $*" >&2
  exit 1
}
jobs="${KINNOLI_JOBS:-$(nproc)}"

# Plays 70 s of duck boats with the installed binary from PREFIX/BINDIR (by name, through PATH, from another
# folder) in the home $tmp/home; it must speak a voice line and warn about nothing.
play() {
  local bindir="$1" what="$2" status=0
  mkdir -p "$tmp/elsewhere"
  (cd "$tmp/elsewhere" && env -u KINNOLI_ASSETS -u XDG_DATA_HOME HOME="$tmp/home" PATH="$bindir:$PATH" \
    kinnoli --headless --autoplay PlayDuckBoat --seed 1 --until 70 \
    --trace "$tmp/trace.jsonl" >"$tmp/out" 2>"$tmp/err") || status=$?
  ((status == 0)) || fail "$what: the installed game exited with $status: $(cat "$tmp/err")"
  if grep -q 'no asset folder' "$tmp/err"; then fail "$what: $(grep 'no asset folder' "$tmp/err")"; fi
  if grep -E '"level":"(warning|error)"' "$tmp/trace.jsonl" >"$tmp/warnings"; then
    fail "$what: the installed game warned: $(head -3 "$tmp/warnings")"
  fi
  grep -q '"kind":"sound","object":"Great(Clone)","clip":"voice/' "$tmp/trace.jsonl" ||
    fail "$what: the installed game spoke no voice line in 70 s"
}

# 1. Into ~/.local, as the README has it.
local_prefix="$tmp/home/.local"
cmake --install "$dir" --prefix "$local_prefix" >"$tmp/install.log" || fail "cmake --install (see above)"
echo "install-check: installed into ~/.local: $(du -sh "$local_prefix" | cut -f1)," \
  "binary $(du -h "$local_prefix/bin/kinnoli" | cut -f1)"
file -b "$local_prefix/bin/kinnoli" | grep -q ', not stripped' || fail "cmake --install stripped the binary"
[[ -d "$local_prefix/share/kinnoli-data" && ! -e "$local_prefix/share/kinnoli" ]] ||
  fail "the installed data is not in share/kinnoli-data alone"
play "$local_prefix/bin" "~/.local"
[[ -f "$tmp/home/.local/share/kinnoli/prefs.txt" ]] || fail "the game kept nothing in ~/.local/share/kinnoli"
rm -rf "$tmp/home/.local/share/kinnoli"  # the README's "Starting afresh"
play "$local_prefix/bin" "after the README's reset"
echo "install-check: started through PATH from another folder: voice lines spoken, no warning; and again" \
  "after removing ~/.local/share/kinnoli"

desktop-file-validate "$local_prefix/share/applications/app.kinnoli.Kinnoli.desktop" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net "$local_prefix/share/metainfo/app.kinnoli.Kinnoli.metainfo.xml" ||
  fail "appstreamcli validate --no-net"
for size in 48 64 128 256 512; do
  icon="$local_prefix/share/icons/hicolor/${size}x${size}/apps/kinnoli.png"
  [[ "$(file -b "$icon")" == "PNG image data, $size x $size,"* ]] || fail "no $size px icon: $(file -b "$icon")"
done
echo "install-check: desktop entry and metainfo valid, PNG icons at 48, 64, 128, 256 and 512 px"

cmake --build "$dir" --target uninstall >"$tmp/uninstall.log" || fail "the uninstall target: $(cat "$tmp/uninstall.log")"
left="$(cd "$tmp/home/.local" && find . -mindepth 1 ! -path ./share ! -path './share/kinnoli' ! -path './share/kinnoli/*')"
[[ -z "$left" ]] || fail "the uninstall left: $(echo "$left" | head -5)"
empty="$(find "$tmp/home/.local" -mindepth 1 -type d -empty)"
[[ -z "$empty" ]] || fail "the uninstall left empty folders: $(echo "$empty" | head -5)"
echo "install-check: the uninstall target left only the player's data folder, no empty folder"

stripped="$tmp/stripped"
cmake --install "$dir" --prefix "$stripped" --strip >/dev/null || fail "cmake --install --strip"
file -b "$stripped/bin/kinnoli" | grep -q ', stripped' || fail "cmake --install --strip left the symbols"
echo "install-check: --strip strips: binary $(du -h "$stripped/bin/kinnoli" | cut -f1)"

# 2. A games layout. Only the asset lookup's one file is rebuilt for it.
cmake -S . -B "$dir" -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games >/dev/null
cmake --build "$dir" --target kinnoli -j"$jobs" >"$tmp/games-build.log" || { cat "$tmp/games-build.log" >&2; fail "games build"; }
games="$tmp/games"
cmake --install "$dir" --prefix "$games" >/dev/null || fail "cmake --install (games layout)"
for file in games/kinnoli share/applications/app.kinnoli.Kinnoli.desktop \
  share/metainfo/app.kinnoli.Kinnoli.metainfo.xml share/icons/hicolor/scalable/apps/kinnoli.svg \
  share/icons/hicolor/48x48/apps/kinnoli.png share/games/kinnoli-data/voice.index share/man/man6/kinnoli.6.gz; do
  [[ -e "$games/$file" ]] || fail "the games layout has no $file"
done
[[ ! -e "$games/share/games/applications" && ! -e "$games/share/games/icons" ]] ||
  fail "the games layout put menu files under share/games"
rm -rf "$tmp/home"
play "$games/games" "games layout"
echo "install-check: games layout: menu files under share/, data in share/games/kinnoli-data, found"
cmake -S . -B "$dir" -UCMAKE_INSTALL_BINDIR -UCMAKE_INSTALL_DATADIR >/dev/null

# 3. The packages.
scripts/package.sh --jobs "$jobs" "$dir" >"$tmp/package.log" 2>&1 ||
  { cat "$tmp/package.log" >&2; fail "scripts/package.sh"; }
program="$(ls "$dir"/kinnoli_*.deb)"
data="$(ls "$dir"/kinnoli-data_*.deb)"
dbgsym="$(ls "$dir"/kinnoli-dbgsym_*.ddeb)"
version="$(dpkg-deb --field "$program" Version)"
depends="$(dpkg-deb --field "$program" Depends)"
for needed in "kinnoli-data (= $version)" fonts-noto-color-emoji fonts-dejavu-core fonts-droid-fallback \
  fonts-lohit-deva; do
  [[ "$depends" == *"$needed"* ]] || fail "$program does not depend on $needed: $depends"
done
[[ "$(dpkg-deb --field "$data" Architecture)" == all && "$(dpkg-deb --field "$data" Version)" == "$version" ]] ||
  fail "$data is not Architecture: all of version $version"
[[ "$(dpkg-deb -I "$program" conffiles 2>/dev/null)" == /etc/kinnoli.conf ]] ||
  fail "$program does not keep /etc/kinnoli.conf as a conffile"
dpkg-deb --fsys-tarfile "$program" | tar -xO ./usr/bin/kinnoli >"$tmp/packaged"
file -b "$tmp/packaged" | grep -q ', stripped' || fail "the packaged binary is not stripped"
build_id="$(dpkg-deb --field "$dbgsym" Build-Ids)"
[[ "$(file -b "$tmp/packaged")" == *"BuildID[sha1]=$build_id,"* ]] || fail "$dbgsym is not for the packaged binary"
[[ "$(dpkg-deb -c "$dbgsym")" == *"/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"* ]] ||
  fail "$dbgsym holds no symbols for build id $build_id"
for deb in "$program" "$data"; do
  echo "install-check: $deb ($(du -h "$deb" | cut -f1), Installed-Size $(dpkg-deb --field "$deb" Installed-Size) KiB)"
done
echo "install-check: $dbgsym ($(du -h "$dbgsym" | cut -f1)), Depends: $depends"
lintian --pedantic -I --tag-display-limit 0 "$program" "$data" >"$tmp/lintian" 2>&1 || true
grep -v 'running with root privileges' "$tmp/lintian" || true
if grep -E '^(E|W): |hardening' "$tmp/lintian" >/dev/null; then fail "lintian: errors, warnings or hardening tags above"; fi
lintian --pedantic --fail-on error,warning "$dbgsym" >/dev/null 2>&1 || fail "lintian on $dbgsym: $(lintian "$dbgsym" 2>&1)"
echo "install-check: lintian --pedantic: no error, no warning, no hardening tag"
echo "install-check: passed"
