#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game and runs it: in a window, or without a display as a headless autoplay demo.
# The build lives in build-play/ (optimized with debug info, no tests, warnings not fatal), apart from
# test.sh's build/, so switching between the two rebuilds nothing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-deps.sh --play
dir=build-play
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKINNOLI_WERROR=OFF -DKINNOLI_SANITIZE=OFF \
  -DKINNOLI_TESTS=OFF -DKINNOLI_BENCH=OFF
cmake --build "$dir" --target kinnoli -j"$(nproc)"

if (($# > 0)); then
  exec "./$dir/kinnoli" "$@"
fi

# A window when there is a display; otherwise a headless autoplay demo that writes a trace.
# (SDL's dummy and offscreen drivers show nothing, so they count as no display.)
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && "${SDL_VIDEODRIVER:-}" != dummy && "${SDL_VIDEODRIVER:-}" != offscreen ]]; then
  exec "./$dir/kinnoli"
fi
# The demo plays in a data folder of its own, so the child's stickers, play time and language stay as they are.
data="$(mktemp -d "${TMPDIR:-/tmp}/kinnoli-demo.XXXXXX")"
trap 'rm -rf "$data"' EXIT
trace="$dir/play-trace.jsonl"
echo "play: no display; headless autoplay of PlayDuckBoat for 120 s, trace -> $PWD/$trace"
status=0
"./$dir/kinnoli" --headless --autoplay PlayDuckBoat --seed 1 --until 120 --data-dir "$data" --trace "$trace" \
  || status=$?
if [[ -f "$trace" ]]; then
  echo "play: trace written to $PWD/$trace ($(wc -l <"$trace") lines)"
else
  echo "play: no trace was written (expected $PWD/$trace)" >&2
fi
exit "$status"
