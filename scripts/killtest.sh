#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the game N times and kills it with SIGKILL at a random moment, then checks what survived.
# Usage: scripts/killtest.sh N [SEED]
#
# Each run is a headless autoplay over the duck-boat game that saves its preferences every frame
# (KINNOLI_SAVE_EVERY_FRAME; on the writer thread, which each headless frame waits for), so many kills land
# inside a save; a whole game takes a few milliseconds. After each kill the next start must be let in (the
# killed run's lock on the data folder is gone with it) and read a whole preference file (nothing set aside
# as corrupt), holding every sticker that was collected before the last save that completed, and the
# analytics file must hold only whole JSON lines. A fresh data folder is taken once the album is full (no
# more saves would happen).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

usage() { echo "usage: scripts/killtest.sh N [SEED]" >&2; exit 2; }
(($# >= 1 && $# <= 2)) || usage
runs=$1
seed=${2:-1}
[[ "$runs" =~ ^[0-9]+$ ]] && ((runs > 0)) || { echo "killtest: N must be a whole number > 0, not '$runs'" >&2; exit 2; }
[[ "$seed" =~ ^[0-9]+$ ]] || { echo "killtest: SEED must be a whole number, not '$seed'" >&2; exit 2; }

scripts/install-deps.sh >/dev/null
if [[ ! -x build/kinnoli ]]; then
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build -j"$(nproc)" --target kinnoli >/dev/null
fi
game=build/kinnoli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
RANDOM=$seed

fresh=0 midsave=0 checked=0
for ((i = 1; i <= runs; i++)); do
  trace=$work/run.jsonl
  KINNOLI_SAVE_EVERY_FRAME=1 "$game" --headless --autoplay PlayDuckBoat --seed $((seed * 100000 + i)) --until 1000000 \
    --data-dir "$data" --trace "$trace" >/dev/null 2>&1 &
  pid=$!
  # 5..400 ms of real time: from inside start-up to dozens of games in
  sleep "$(printf '0.%03d' $((5 + RANDOM % 396)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [[ -e "$data/prefs.txt.tmp" || -e "$data/children/1/prefs.txt.tmp" ]] && midsave=$((midsave + 1))

  # The next start reads the files: it must not set anything aside.
  check=$work/check.jsonl
  if ! "$game" --headless --until 0.1 --data-dir "$data" --trace "$check" >/dev/null 2>&1; then
    echo "killtest: run $i: the next start failed"; exit 1
  fi
  if ! python3 scripts/killtest_check.py "$data" "$trace" "$check"; then
    echo "killtest: run $i (seed $seed) failed; data kept in ${work}-failed"
    cp -r "$work" "${work}-failed"
    exit 1
  fi
  checked=$((checked + 1))
  if python3 scripts/killtest_check.py --album-full "$data"; then
    rm -rf "$data"
    fresh=$((fresh + 1))
  fi
done
echo "killtest: $checked kills checked, $midsave during a save (a temp file left behind), $fresh fresh data folders"
