#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every speed figure in one table: builds the benchmarks (build/, warnings as errors) and prints, per built
# menu entry, the headless game seconds per wall second, the busiest scene's frame (logic only, and logic
# plus drawing with SDL's software renderer at 1280x720) and the peak memory of one whole game in the
# window; then one physics step of a bowl of 150 fruits, and start-up to the first drawn frame.
#
#   scripts/bench.sh
#
# The window runs use SDL_VIDEODRIVER=offscreen (or the display there is), one game each, all at once.
# BENCH_WINDOW=0 leaves them out (they take as long as the longest game, about two minutes).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-deps.sh >/dev/null
cmake -S . -B build -G Ninja -DKINNOLI_WERROR=ON -DKINNOLI_BENCH=ON -DKINNOLI_SANITIZE=OFF >/dev/null
cmake --build build -j"$(nproc)" >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/kinnoli-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
bin=build/kinnoli
cpu="$(lscpu | sed -n 's/^Model name: *//p' | head -1)"

echo "bench: every game headless and drawn ..." >&2
build/bench/collection_bench --benchmark_format=json --benchmark_out="$work/games.json" \
  --benchmark_out_format=json >/dev/null 2>&1
if [[ -x build/bench/fruitmerge_bench ]]; then
  echo "bench: the fruit bowl's physics ..." >&2
  build/bench/fruitmerge_bench --benchmark_filter='Bowl' --benchmark_out="$work/physics.json" \
    --benchmark_out_format=json >/dev/null 2>&1
fi

echo "bench: start-up to the first drawn frame ..." >&2
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
for i in 1 2 3 4 5; do
  KINNOLI_TIMING=1 "$bin" --seed 1 --until 0.05 --data-dir "$work/start-$i" 2>&1 >/dev/null |
    sed -n 's/^kinnoli: first frame after \([0-9]*\) ms$/\1/p'
done >"$work/startup.txt"

if [[ "${BENCH_WINDOW:-1}" != 0 ]]; then
  echo "bench: one whole game of each entry in the window ..." >&2
  pids=()
  while read -r entry; do
    /usr/bin/time -f %M -o "$work/peak-$entry.txt" "$bin" --autoplay "$entry" --games 1 --seed 1 \
      --until 600 --data-dir "$work/window-$entry" >/dev/null 2>&1 &
    pids+=($!)
  done < <("$bin" --list-entries)
  for pid in "${pids[@]}"; do wait "$pid" || true; done
fi

python3 - "$work" "$cpu" <<'EOF'
import json, os, statistics, sys
work, cpu = sys.argv[1], sys.argv[2]
games = {}
for b in json.load(open(os.path.join(work, "games.json")))["benchmarks"]:
    kind, entry = b["name"].split("/")[:2]
    g = games.setdefault(entry, {})
    if b.get("error_occurred"):
        g[kind] = None
    elif kind == "Headless":
        g["speed"] = b["game_s_per_wall_s"]
    else:
        g["scene"], g["logic"], g["frame"] = b.get("label", "?"), b["logic_us"], b["frame_us"]

def peak(entry):
    try:
        return int(open(os.path.join(work, "peak-" + entry + ".txt")).read().split()[-1]) / 1024
    except (OSError, ValueError, IndexError):
        return None

rows = [("game", "game s / wall s", "busiest scene", "logic µs", "logic+draw µs", "window peak MiB")]
for entry, g in games.items():
    p = peak(entry)
    rows.append((entry,
                 "%.0f" % g["speed"] if g.get("speed") else "failed",
                 g.get("scene", "failed"),
                 "%.0f" % g["logic"] if "logic" in g else "-",
                 "%.0f" % g["frame"] if "frame" in g else "-",
                 "%.1f" % p if p is not None else "-"))
widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
line = lambda r: "| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |"
print("CPU: " + cpu)
print()
print(line(rows[0]))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows[1:]:
    print(line(r))
print()
physics = os.path.join(work, "physics.json")
if os.path.exists(physics):
    steps = {b["name"].replace("BM_", ""): b["cpu_time"] for b in json.load(open(physics))["benchmarks"]}
    for name, us in steps.items():
        print("- %s: %.0f µs per physics step (150 fruits)" % (name, us))
    for state in ("AtRest", "Shaken"):
        ours, plain = steps.get("PhysicsStepFullBowl" + state), steps.get("PlainBox2DFullBowl" + state)
        if ours and plain:
            print("- the bowl %s: %.2f× Box2D alone with the same bowl" % (
                "at rest" if state == "AtRest" else "shaken", ours / plain))
else:
    print("- physics step with 150 fruits: skipped, the fruit game's benchmark is not built")
start = [int(x) for x in open(os.path.join(work, "startup.txt")).read().split()]
if start:
    print("- start-up to the first drawn frame: %d ms (median of %d, window, %s)" %
          (statistics.median(start), len(start), os.environ.get("SDL_VIDEODRIVER", "")))
peaks = [p for p in (peak(e) for e in games) if p is not None]
if peaks:
    print("- peak memory over a whole game in the window: %.1f MiB at most (%s)" %
          (max(peaks), max(games, key=lambda e: peak(e) or 0)))
EOF
