#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A random-input storm: a toddler's taps, double taps, drags, long presses and Back keys all over the screen,
# corners and edges included, played headless from the start-up screen through the menu into every game
# (built menu entries and the close button are tapped by name now and then) and back.
#
#   scripts/storm.sh [EVENTS] [SEED]
#
# EVENTS (default 10000) gestures in all, SEED (default 1) fixes every draw, so a failing storm replays.
# The gestures are split into runs of at most STORM_RUN (default 2000); a Back key in the menu ends a run
# early, and the next run (its own seed) goes on from a fresh start until EVENTS gestures were played.
# A run fails on a crash or a non-zero exit, a sanitizer report, an error log line (the game logs one when a
# scene has had nothing to press for 120 s of game time), or a web page opened ("url" trace line) without
# a "You are True parent." log line at the same game time. A failing run's script and trace are
# kept and named; the exit status is 0 when every run passed, 1 otherwise.
#
# Environment: KINNOLI_BIN (default build/kinnoli beside this script), STORM_RUN (gestures per run).
set -euo pipefail

events="${1:-10000}"
seed="${2:-1}"
per_run="${STORM_RUN:-2000}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bin="${KINNOLI_BIN:-$here/../build/kinnoli}"

for n in "$events" "$seed" "$per_run"; do
  if [[ ! "$n" =~ ^[0-9]+$ ]]; then
    echo "usage: scripts/storm.sh [EVENTS] [SEED]   (whole numbers; got '$n')" >&2
    exit 2
  fi
done
if [[ ! -x "$bin" ]]; then
  echo "storm: no game binary at $bin (build first, or set KINNOLI_BIN)" >&2
  exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/kinnoli-storm.XXXXXX")"
played=0 taps=0 dtaps=0 drags=0 presses=0 backs=0 enters=0 leaves=0 runs=0 pages=0 passes=0 failed=0
declare -A seen=()

# A build with UBSan must also check floats converted to ints they do not fit (GCC's "undefined" leaves
# that out; CMakeLists.txt names it): a storm without it would pass over such a fault.
undefined="$(nm -D --undefined-only "$bin" 2>/dev/null || true)"
if [[ "$undefined" == *__ubsan_handle_* && "$undefined" != *__ubsan_handle_float_cast_overflow* ]]; then
  echo "storm: $bin checks undefined behaviour but not float-to-int overflow (-fsanitize=float-cast-overflow)" >&2
  exit 2
fi

# The built menu entries, as the menu itself lists them.
entries="$("$bin" --list-entries | tr '\n' ' ')"
# A sanitizer build stops at its first report, so the run fails with it.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# One run's script: gestures one after another, each over before the next starts. Screen pixels, origin
# bottom-left, on the default 1280x720 screen; a fifth of the spots are in a corner or on an edge. Now and
# then a built menu entry is tapped by name (only the menu has it: elsewhere the line is a warning) and the
# close button, so the storm goes into every game and comes back. Prints the script on stdout.
generate() {  # SEED COUNT
  awk -v seed="$1" -v count="$2" -v entries="$entries" 'function spot() {
      r = rand();
      if (r < 0.12) {                       # a corner, the outermost pixels included
        x = rand() < 0.5 ? int(rand() * 40) : W - 1 - int(rand() * 40);
        y = rand() < 0.5 ? int(rand() * 40) : H - 1 - int(rand() * 40);
      } else if (r < 0.2) {                 # along an edge
        if (rand() < 0.5) { x = int(rand() * W); y = rand() < 0.5 ? 0 : H - 1 }
        else { x = rand() < 0.5 ? 0 : W - 1; y = int(rand() * H) }
      } else { x = int(rand() * W); y = int(rand() * H) }
    }
    BEGIN {
    srand(seed);
    W = 1280; H = 720; t = 0.5;
    n = split(entries, entry, " ");
    for (g = 0; g < count; g++) {
      spot(); r = rand();
      kind = r < 0.45 ? "tap" : r < 0.53 ? "dtap" : r < 0.80 ? "drag" : r < 0.89 ? "hold" : \
             r < 0.95 ? (n > 0 ? "enter" : "tap") : r < 0.99 ? "leave" : "back";
      printf "# gesture %d %s\n", g, kind;
      if (kind == "tap") {                  # down and up on one spot
        printf "at %.3f press %d %d\n", t, x, y;
        t += 0.03 + rand() * 0.2;
        printf "at %.3f release %d %d\n", t, x, y;
      } else if (kind == "dtap") {          # two quick taps on nearly the same spot
        for (k = 0; k < 2; k++) {
          printf "at %.3f press %d %d\n", t, x, y;
          t += 0.03 + rand() * 0.06;
          printf "at %.3f release %d %d\n", t, x, y;
          t += 0.05 + rand() * 0.1;
          x += int(rand() * 9) - 4; y += int(rand() * 9) - 4;
          x = x < 0 ? 0 : x >= W ? W - 1 : x; y = y < 0 ? 0 : y >= H ? H - 1 : y;
        }
      } else if (kind == "drag") {          # to anywhere, in small steps
        px = x; py = y; spot(); tx = x; ty = y; x = px; y = py; steps = 2 + int(rand() * 10);
        printf "at %.3f press %d %d\n", t, x, y;
        for (s = 1; s <= steps; s++) {
          t += 0.02 + rand() * 0.06;
          printf "at %.3f move %d %d\n", t, x + (tx - x) * s / steps, y + (ty - y) * s / steps;
        }
        t += 0.02;
        printf "at %.3f release %d %d\n", t, tx, ty;
      } else if (kind == "hold") {          # a finger held down for up to five seconds, let go anywhere
        printf "at %.3f press %d %d\n", t, x, y;
        t += 0.3 + rand() * (rand() < 0.3 ? 4.7 : 1.5);
        spot();
        printf "at %.3f release %d %d\n", t, x, y;
      } else if (kind == "enter") {         # a game picked in the menu
        printf "at %.3f tap %s\n", t, entry[1 + int(rand() * n)];
        t += 0.1;
      } else if (kind == "leave") {         # the close button, wherever the storm is
        printf "at %.3f tap CloseButton\n", t;
        t += 0.1;
      } else {
        printf "at %.3f key back\n", t;
      }
      t += 0.05 + rand() * 0.6;
    }
    printf "# end %.3f\n", t + 1;
  }'
}

# Checks one run's trace; prints "gestures-played pages passes entered" (entered: the menu entries opened,
# comma-separated, or "-") or a failure message starting with "FAIL".
check() {  # SCRIPT TRACE STATUS OUTPUT
  local report
  report="$(grep -m1 -E 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|Undefined)' "$4" || true)"
  if [[ -n "$report" ]]; then
    echo "FAIL: a sanitizer report: $report"
    return
  fi
  awk -v status="$3" -v entries="$entries" '
    FNR == NR {  # the script: the start time of every gesture, and the end of the storm
      if ($1 == "#" && $2 == "gesture") { want = 1; next }
      if ($1 == "#" && $2 == "end") end = $3;
      if (want && $1 == "at") { start[++n] = $2 + 0; want = 0 }
      next
    }
    {
      t = $0; sub(/^\{"t":/, "", t); sub(/,.*/, "", t); t += 0;
      if ($0 ~ /"kind":"event"/) {
        name = $0; sub(/.*"name":"/, "", name); sub(/".*/, "", name);
        if (index(" " entries " ", " " name " ")) entered[name] = 1;
      }
      if ($0 ~ /"kind":"log"/ && $0 ~ /"level":"error"/) errors[++ne] = $0;
      if ($0 ~ /"kind":"url"/) { urls[++nu] = t; line[nu] = $0 }
      if ($0 ~ /"kind":"log"/ && index($0, "\"text\":\"You are True parent.\"")) parent[t] = 1;
      if ($0 ~ /"kind":"quit"/) quit = t;
      last = t;
    }
    END {
      if (status != 0) { print "FAIL: the game exited with status " status; exit }
      if (ne > 0) { print "FAIL: an error was logged: " errors[1]; exit }
      for (i = 1; i <= nu; i++) {
        if (!(urls[i] in parent)) { print "FAIL: a web page opened without a passed gate: " line[i]; exit }
        passes++;
      }
      stop = quit != "" ? quit : last;
      for (i = 1; i <= n; i++) if (start[i] <= stop) played++;
      list = "";
      for (e in entered) list = list (list == "" ? "" : ",") e;
      printf "%d %d %d %s\n", played, nu, passes, list == "" ? "-" : list;
    }' "$1" "$2"
}

while ((played < events)); do
  want=$((events - played))
  ((want > per_run)) && want=$per_run
  run_seed=$((seed * 100003 + runs))
  script="$work/run-$runs.txt" trace="$work/run-$runs.jsonl" data="$work/data-$runs"
  generate "$run_seed" "$want" >"$script"
  until_t="$(awk '$2 == "end" { print $3 }' "$script")"
  status=0
  "$bin" --headless --seed "$run_seed" --until "$until_t" --data-dir "$data" --script "$script" \
    --trace "$trace" >"$work/run-$runs.out" 2>&1 || status=$?
  result="$(check "$script" "$trace" "$status" "$work/run-$runs.out")"
  if [[ "$result" == FAIL* ]]; then
    echo "storm: run $runs (seed $run_seed): ${result#FAIL: }" >&2
    echo "storm: replay: $bin --headless --seed $run_seed --until $until_t --data-dir \$(mktemp -d)" \
      "--script $script --trace $trace" >&2
    failed=1
    break
  fi
  read -r n opened passed entered <<<"$result"
  if [[ "$entered" != "-" ]]; then for e in ${entered//,/ }; do seen[$e]=1; done; fi
  if ((n == 0)); then n=1; fi  # a Back key before the first gesture: count it, so the storm moves on
  played=$((played + n)) pages=$((pages + opened)) passes=$((passes + passed))
  # Tally the kinds of the gestures that were played.
  read -r t dt d p b en lv < <(awk -v n="$n" '$1 == "#" && $2 == "gesture" && $3 < n { c[$4]++ }
    END { printf "%d %d %d %d %d %d %d\n", c["tap"], c["dtap"], c["drag"], c["hold"], c["back"], c["enter"], c["leave"] }' "$script")
  taps=$((taps + t)) dtaps=$((dtaps + dt)) drags=$((drags + d)) presses=$((presses + p)) backs=$((backs + b))
  enters=$((enters + en)) leaves=$((leaves + lv))
  rm -rf "$data" "$script" "$trace" "$work/run-$runs.out"
  runs=$((runs + 1))
done

echo "storm: $played gestures in $runs runs (seed $seed): $taps taps, $dtaps double taps, $drags drags," \
  "$presses long presses, $backs Back keys, $enters menu entries and $leaves close buttons tapped by name;" \
  "$pages web pages opened, $passes after a passed gate; ${#seen[@]} of $(wc -w <<<"$entries") games entered"
if ((failed)); then
  echo "storm: FAILED; files kept in $work" >&2
  exit 1
fi
rm -rf "$work"
echo "storm: passed"
