#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every speed figure in one table: builds the benchmarks (build/, warnings as errors) and prints, per built
# menu entry, the headless game seconds per wall second, the busiest scene's frame (logic only, and logic
# plus drawing with SDL's software renderer at 1280x720), the slowest frame of its scene switches (the main
# thread's work, drawn the same way), and the peak memory, slowest frame and slowest frame at a scene switch
# of one whole game in the window; then one physics step of a bowl of 150 fruits, the time from exec to the
# first drawn frame beside a plain SDL window's (build/bench/plain_window), and the menu sitting idle: its
# CPU between 5 and 15 s, its resident memory at 10 s and its peak till then.
#
#   scripts/bench.sh
#
# The window runs use a private Xvfb at 1280x720 when Xvfb is installed and neither DISPLAY nor
# SDL_VIDEODRIVER is set, else the display there is, else SDL_VIDEODRIVER=offscreen. The games run one
# each, BENCH_WINDOW_JOBS at a time (default a quarter of the cores: more at once and their slowest frames
# are the machine's, not the game's). BENCH_WINDOW=0 leaves them out (about ten minutes on 15 cores).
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

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
video="${SDL_VIDEODRIVER:-}"
if [[ -z "${DISPLAY:-}" && -z "$video" ]] && command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
  video="Xvfb"
elif [[ -z "${DISPLAY:-}" && -z "$video" ]]; then
  export SDL_VIDEODRIVER=offscreen
  video="offscreen"
fi
video="${video:-display $DISPLAY}"

echo "bench: start to the window, beside a plain SDL window ..." >&2
python3 - "$bin" build/bench/plain_window "$work" >"$work/startup.txt" <<'EOF'
import os, subprocess, sys, time
game, plain, work = sys.argv[1:4]
def first_frame(cmd):  # ms from exec to the line the program writes once its first frame is shown
    start = time.monotonic()
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                         env=dict(os.environ, KINNOLI_TIMING="1"))
    seen = None
    for line in p.stderr:
        if seen is None and "first frame" in line:
            seen = (time.monotonic() - start) * 1000
    p.wait()
    return seen
for i in range(5):  # interleaved, so both meet the same load
    g = first_frame([game, "--seed", "1", "--until", "0.05", "--data-dir", os.path.join(work, "start-%d" % i)])
    p = first_frame([plain])
    if g is not None and p is not None:
        print("%.1f %.1f" % (g, p))
EOF

echo "bench: the menu sitting idle ..." >&2
mkdir -p "$work/menu"
printf 'kinnoli-prefs 1\ni\tFirstTime\t0\ni\tLocaleIDKey\t0\n' >"$work/menu/prefs.txt"  # no language panel
"$bin" --seed 1 --until 17 --data-dir "$work/menu" >/dev/null 2>&1 &
menu=$!
ticks() { awk '{print $14 + $15}' "/proc/$menu/stat" 2>/dev/null || echo 0; }
sleep 5
t0="$(ticks)"
sleep 5
rss="$(awk '/^VmRSS:/ {print $2}' "/proc/$menu/status" 2>/dev/null || true)"
hwm="$(awk '/^VmHWM:/ {print $2}' "/proc/$menu/status" 2>/dev/null || true)"
sleep 5
t1="$(ticks)"
wait "$menu" || true
echo "$((t1 - t0)) $(getconf CLK_TCK) ${rss:-0} ${hwm:-0}" >"$work/menu.txt"

if [[ "${BENCH_WINDOW:-1}" != 0 ]]; then
  echo "bench: one whole game of each entry in the window ..." >&2
  jobs_at_once="${BENCH_WINDOW_JOBS:-$(( $(nproc) / 4 > 0 ? $(nproc) / 4 : 1 ))}"
  pids=()
  running() { local n=0 pid; for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && n=$((n + 1)); done; echo "$n"; }
  while read -r entry; do
    while (( $(running) >= jobs_at_once )); do sleep 0.5; done
    KINNOLI_TIMING=1 /usr/bin/time -f %M -o "$work/peak-$entry.txt" "$bin" --autoplay "$entry" --games 1 \
      --seed 1 --until 600 --data-dir "$work/window-$entry" >/dev/null 2>"$work/timing-$entry.txt" &
    pids+=($!)
  done < <("$bin" --list-entries)
  for pid in "${pids[@]}"; do wait "$pid" || true; done
fi

python3 - "$work" "$cpu" "$video" <<'EOF'
import json, os, re, statistics, sys
work, cpu, video = sys.argv[1], sys.argv[2], sys.argv[3]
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
        g["switch"] = b.get("switch_frame_ms")

def peak(entry):
    try:
        return int(open(os.path.join(work, "peak-" + entry + ".txt")).read().split()[-1]) / 1024
    except (OSError, ValueError, IndexError):
        return None

def timed(entry, pattern, group=1):  # ms, as the game itself timed it in the window
    try:
        m = re.search(pattern, open(os.path.join(work, "timing-" + entry + ".txt")).read())
    except OSError:
        return None
    return int(m.group(group)) if m else None

slowest = lambda entry: timed(entry, r"slowest (\d+) ms")  # the slowest frame after the first
# a scene switch's slowest frame, shown to shown, and the most any of its frames worked
SWITCH = r"slowest at a scene switch (\d+) ms \(the busiest of them worked (\d+) ms\)"
at_switch = lambda entry: timed(entry, SWITCH)
switch_work = lambda entry: timed(entry, SWITCH, 2)

rows = [("game", "game s / wall s", "busiest scene", "logic µs", "logic+draw µs", "switch frame ms",
         "window peak MiB", "slowest frame ms", "at a switch ms (working)")]
for entry, g in games.items():
    p, s, w, k = peak(entry), slowest(entry), at_switch(entry), switch_work(entry)
    rows.append((entry,
                 "%.0f" % g["speed"] if g.get("speed") else "failed",
                 g.get("scene", "failed"),
                 "%.0f" % g["logic"] if "logic" in g else "-",
                 "%.0f" % g["frame"] if "frame" in g else "-",
                 "%.1f" % g["switch"] if g.get("switch") is not None else "-",
                 "%.1f" % p if p is not None else "-",
                 "%d" % s if s is not None else "-",
                 "%d (%d)" % (w, k) if w is not None and k is not None else "-"))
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
start = [tuple(map(float, l.split())) for l in open(os.path.join(work, "startup.txt")) if l.strip()]
if start:
    print("- start to the window (exec to the first drawn frame): %.0f ms, a plain SDL window %.0f ms, "
          "%.0f ms over it (medians of %d interleaved runs, %s)" %
          (statistics.median(g for g, _ in start), statistics.median(p for _, p in start),
           statistics.median(g - p for g, p in start), len(start), video))
ticks, hz, rss, hwm = map(int, open(os.path.join(work, "menu.txt")).read().split())
print("- the menu sitting idle: %.1f %% of a core from 5 to 15 s, %.1f MB resident at 10 s, %.1f MB at most "
      "till then (%s)" % (100.0 * ticks / hz / 10, rss / 1000, hwm / 1000, video))
peaks = [p for p in (peak(e) for e in games) if p is not None]
if peaks:
    print("- peak memory over a whole game in the window: %.1f MiB at most (%s)" %
          (max(peaks), max(games, key=lambda e: peak(e) or 0)))
frames = [s for s in (slowest(e) for e in games) if s is not None]
if frames:
    print("- slowest frame after the first over a whole game in the window: %d ms at most (%s)" %
          (max(frames), max(games, key=lambda e: slowest(e) or 0)))
switches = [g["switch"] for g in games.values() if g.get("switch") is not None]
if switches:
    print("- slowest frame of a scene switch, the main thread's work drawn in software: %.1f ms at most (%s)" %
          (max(switches), max(games, key=lambda e: games[e].get("switch") or 0)))
EOF
