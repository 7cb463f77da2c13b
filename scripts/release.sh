#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the source release kinnoli-VERSION.tar.xz of the tracked files at HEAD (git archive: no build
# output, nothing untracked; the same commit gives the same tarball), VERSION being project()'s in
# CMakeLists.txt. With --check it then unpacks the tarball into a fresh folder, which has no .git, and
# there builds and runs every test (its own scripts/test.sh) with no network.
# Usage: scripts/release.sh [--out DIR] [--check] [--jobs N]
#   --out DIR   where the tarball goes (default build-release/); --check unpacks it in DIR/check/
#   --jobs N    parallel build and test jobs for --check (default: KINNOLI_JOBS, else every core)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

usage() {
  echo "usage: scripts/release.sh [--out DIR] [--check] [--jobs N]" >&2
  exit 2
}
out=build-release
check=0
jobs="${KINNOLI_JOBS:-$(nproc)}"
while (($# > 0)); do
  case "$1" in
    --out) (($# > 1)) || usage; out="$2"; shift 2 ;;
    --check) check=1; shift ;;
    --jobs) (($# > 1)) && [[ "$2" =~ ^[1-9][0-9]*$ ]] || usage; jobs="$2"; shift 2 ;;
    *) usage ;;
  esac
done

version="$(sed -n 's/^project(kinnoli VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)"
[[ -n "$version" ]] || { echo "release: no version in CMakeLists.txt's project()" >&2; exit 1; }
git rev-parse --verify -q HEAD >/dev/null || { echo "release: not a git checkout with a commit" >&2; exit 1; }
if ! git diff --quiet HEAD --; then
  echo "release: note: tracked files have uncommitted changes; the tarball holds HEAD without them" >&2
fi

name="kinnoli-$version"
mkdir -p "$out"
tarball="$out/$name.tar.xz"
# One xz thread: a threaded xz cuts the stream into blocks by timing, and the bytes would differ per run.
git archive --format=tar --prefix="$name/" HEAD | xz -9 -T1 -c >"$tarball.tmp"
mv "$tarball.tmp" "$tarball"
entries="$(tar -tJf "$tarball" | wc -l)"
echo "release: $tarball ($(du -h "$tarball" | cut -f1), $entries entries, commit $(git rev-parse --short HEAD))"
((check)) || exit 0

# The build must need nothing from the network: a network namespace of its own has none. Without the
# rights for one (no root, no user namespaces) the check still runs, and says it could not cut the network.
offline=()
if unshare -n true 2>/dev/null; then
  offline=(unshare -n)
elif unshare -rn true 2>/dev/null; then
  offline=(unshare -rn)
else
  echo "release: note: cannot make a network namespace here; the check runs with the network" >&2
fi
scripts/install-deps.sh  # with the network, before it is cut: only what is missing
dir="$out/check"
rm -rf "$dir"
mkdir -p "$dir"
tar -xJf "$tarball" -C "$dir"
src="$dir/$name"
[[ ! -e "$src/.git" ]] || { echo "release: the tarball holds .git" >&2; exit 1; }
echo "release: building and testing $src offline (${offline[*]:-network left on}), $jobs jobs"
# The unpacked folder's own test run: its build/ is then what the rest of CI plays and packages.
${offline[@]+"${offline[@]}"} env -C "$src" KINNOLI_JOBS="$jobs" scripts/test.sh
echo "release: $tarball builds and passes its tests from the unpacked folder"
