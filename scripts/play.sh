#!/usr/bin/env bash
# Builds the game and runs it. Without arguments: a headless autoplay session that writes a trace.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target kinnoli -j"$(nproc)"

if (($# > 0)); then
  exec ./build/kinnoli "$@"
fi

# Headless until the window backend lands; then this default becomes a windowed session.
trace=build/play-trace.jsonl
echo "play: headless autoplay of PlayDuckBoat for 120 s, trace -> $PWD/$trace"
status=0
./build/kinnoli --headless --autoplay PlayDuckBoat --seed 1 --until 120 --trace "$trace" || status=$?
if [[ -f "$trace" ]]; then
  echo "play: trace written to $PWD/$trace ($(wc -l <"$trace") lines)"
else
  echo "play: no trace was written (expected $PWD/$trace)" >&2
fi
exit "$status"
