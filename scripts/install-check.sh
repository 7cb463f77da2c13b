#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what a user gets: installs BUILD_DIR (default build) into a throwaway prefix, starts the installed
# binary by name through PATH from another folder (a short headless duck-boat game that must speak a voice
# line and warn about nothing), validates the desktop entry and the metainfo, then builds the .deb and checks
# its Depends names the fonts and lintian finds no error. Fails on the first problem.
# Usage: scripts/install-check.sh [BUILD_DIR]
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

prefix="$tmp/prefix"
cmake --install "$dir" --prefix "$prefix" >"$tmp/install.log" || fail "cmake --install (see above)"
echo "install-check: installed into a temporary prefix: $(du -sh "$prefix" | cut -f1)," \
  "binary $(du -h "$prefix/bin/kinnoli" | cut -f1)"
file -b "$prefix/bin/kinnoli" | grep -q ', stripped' || fail "the installed binary is not stripped"

mkdir "$tmp/elsewhere"
status=0
(cd "$tmp/elsewhere" && env -u KINNOLI_ASSETS PATH="$prefix/bin:$PATH" \
  kinnoli --headless --autoplay PlayDuckBoat --seed 1 --until 70 --data-dir "$tmp/data" \
  --trace "$tmp/trace.jsonl" >"$tmp/out" 2>"$tmp/err") || status=$?
((status == 0)) || fail "the installed game exited with $status: $(cat "$tmp/err")"
if grep -q 'no asset folder' "$tmp/err"; then fail "$(grep 'no asset folder' "$tmp/err")"; fi
if grep -E '"level":"(warning|error)"' "$tmp/trace.jsonl" >"$tmp/warnings"; then
  fail "the installed game warned: $(head -3 "$tmp/warnings")"
fi
grep -q '"kind":"sound","object":"Great(Clone)","clip":"voice/' "$tmp/trace.jsonl" ||
  fail "the installed game spoke no voice line in 70 s"
echo "install-check: started through PATH from another folder: voice lines spoken, no warning"

desktop-file-validate "$prefix/share/applications/app.kinnoli.Kinnoli.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/app.kinnoli.Kinnoli.metainfo.xml" ||
  fail "appstreamcli validate --no-net"
echo "install-check: desktop entry and metainfo valid"

scripts/package.sh "$dir" >"$tmp/package.log" 2>&1 || { cat "$tmp/package.log" >&2; fail "scripts/package.sh"; }
deb="$(ls "$dir"/kinnoli_*.deb)"
depends="$(dpkg-deb --field "$deb" Depends)"
for font in fonts-noto-color-emoji fonts-dejavu-core fonts-droid-fallback fonts-lohit-deva; do
  [[ "$depends" == *"$font"* ]] || fail "$deb does not depend on $font: $depends"
done
echo "install-check: $deb ($(du -h "$deb" | cut -f1), Installed-Size $(dpkg-deb --field "$deb" Installed-Size) KiB)"
echo "install-check: Depends: $depends"
lintian --fail-on error "$deb" || fail "lintian found errors in $deb"
echo "install-check: passed"
