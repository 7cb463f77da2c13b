#!/usr/bin/env bash
# Builds the game and runs it: in a window, or without a display as a headless autoplay session.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target kinnoli -j"$(nproc)"

if (($# > 0)); then
  exec ./build/kinnoli "$@"
fi

# A window when there is a display; otherwise a headless autoplay session that writes a trace.
# (SDL's dummy and offscreen drivers show nothing, so they count as no display.)
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && "${SDL_VIDEODRIVER:-}" != dummy && "${SDL_VIDEODRIVER:-}" != offscreen ]]; then
  exec ./build/kinnoli
fi
trace=build/play-trace.jsonl
echo "play: no display; headless autoplay of PlayDuckBoat for 120 s, trace -> $PWD/$trace"
status=0
./build/kinnoli --headless --autoplay PlayDuckBoat --seed 1 --until 120 --trace "$trace" || status=$?
if [[ -f "$trace" ]]; then
  echo "play: trace written to $PWD/$trace ($(wc -l <"$trace") lines)"
else
  echo "play: no trace was written (expected $PWD/$trace)" >&2
fi
exit "$status"
