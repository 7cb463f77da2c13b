#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A soak: GAMES whole games played by the autoplayer in one headless process, every built menu entry in
# turn, with its memory and live counts read each time the menu shows.
#
#   scripts/soak.sh GAMES [SEED]
#
# Prints a table row every SOAK_EVERY games (default 100, or GAMES/5 for shorter soaks): resident memory,
# live scene objects, routines and tweens, as the game reports them in the menu. Fails when the game
# crashes or logs an error; when the menu shows another number of live objects than after the first round
# through every entry (a game may leave its single instances behind on its first visit, never more; within
# the first round the count may only be lower); or when resident memory at the last row is more than 5 %
# above the first row after that first round (a leak that grows with the games played).
# Environment: KINNOLI_BIN (default build/kinnoli beside this script), SOAK_EVERY.
set -euo pipefail

games="${1:-}"
seed="${2:-1}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bin="${KINNOLI_BIN:-$here/../build/kinnoli}"
if [[ ! "$games" =~ ^[1-9][0-9]*$ || ! "$seed" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/soak.sh GAMES [SEED]   (GAMES a whole number above 0)" >&2
  exit 2
fi
every="${SOAK_EVERY:-$((games >= 500 ? 100 : (games >= 5 ? games / 5 : 1)))}"
if [[ ! "$every" =~ ^[1-9][0-9]*$ ]]; then
  echo "soak: SOAK_EVERY must be a whole number above 0" >&2
  exit 2
fi
if [[ ! -x "$bin" ]]; then
  echo "soak: no game binary at $bin (build first, or set KINNOLI_BIN)" >&2
  exit 2
fi

round="$("$bin" --list-entries | wc -l)"
work="$(mktemp -d "${TMPDIR:-/tmp}/kinnoli-soak.XXXXXX")"
status=0
start=$(date +%s.%N)
"$bin" --headless --autoplay --seed "$seed" --data-dir "$work/data" --games "$games" --report-every 1 \
  >"$work/out" 2>"$work/err" || status=$?
wall=$(echo "$(date +%s.%N) - $start" | bc)

result=0
awk -v round="$round" -v errfile="$work/err" -v every="$every" -v games="$games" -v status="$status" -v wall="$wall" '
  function field(name,   i, kv) {
    for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[1] == name) return kv[2] + 0 }
    return -1
  }
  FILENAME == errfile {  # stderr: any error line fails the soak
    if ($0 ~ /^\[error\]/ && !err) err = $0
    if ($0 ~ /ERROR: (Address|Leak)Sanitizer|runtime error:/ && !san) san = $0
    next
  }
  $1 == "kinnoli:" && $2 == "stats" {
    g = field("games"); o = field("objects")
    if (header == "") { header = 1; printf "%8s %10s %8s %9s %7s\n", "games", "rss_kb", "objects", "routines", "tweens" }
    if (g <= round) { seen[g] = o; if (g == round) settled = o }
    else if (o != settled && bad == "") bad = sprintf("game %d: %d live objects in the menu, %d after the first round", g, o, settled)
    if (g > 0 && g % every == 0) {
      rss = field("rss_kb")
      printf "%8d %10d %8d %9d %7d\n", g, rss, o, field("routines"), field("tweens")
      if (firstRss == "" && g >= round) { firstRss = rss; firstAt = g }  # once every game has been met
      lastRss = rss; lastAt = g
    }
    last = g
  }
  function checkRound(   g) {
    if (settled == "") return
    for (g = 0; g < round; g++) if ((g in seen) && seen[g] > settled && bad == "")
      bad = sprintf("game %d: %d live objects in the menu, more than the %d after the first round", g, seen[g], settled)
  }
  END {
    checkRound()
    first = settled != "" ? settled : seen[0]
    fail = ""
    if (status != 0) fail = "the game exited with status " status
    else if (san != "") fail = "sanitizer: " san
    else if (err != "") fail = "an error was logged: " err
    else if (last < games) fail = "only " last " of " games " games were played"
    else if (bad != "") fail = bad
    else if (lastAt > firstAt && lastRss > firstRss * 1.05)
      fail = sprintf("resident memory grew from %d KiB (game %d) to %d KiB (game %d), over 5 %%", firstRss, firstAt, lastRss, lastAt)
    printf "soak: %d games in %.1f s; menu objects %d from the first round on", last, wall, first
    if (lastAt > firstAt) printf "; memory %d KiB at game %d, %d KiB at game %d (%+.1f %%)", firstRss, firstAt, lastRss, lastAt, (lastRss - firstRss) * 100.0 / firstRss
    printf "\n"
    if (fail != "") { print "soak: FAILED: " fail > "/dev/stderr"; exit 1 }
    print "soak: passed"
  }' "$work/err" "$work/out" || result=1

if ((result)); then
  echo "soak: output kept in $work (replay: $bin --headless --autoplay --seed $seed --games $games --report-every 1" \
    "--data-dir \$(mktemp -d))" >&2
  exit 1
fi
rm -rf "$work"
