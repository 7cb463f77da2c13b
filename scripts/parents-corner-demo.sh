#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shows the parents' corner end to end on the simulated clock, in three runs that share one data folder:
#   1. the gear, the birth-year check, the panel: kiosk mode on and a limit of 10 minutes a day; Back and
#      the window's close request do nothing in kiosk mode; only the panel's Quit ends the run;
#   2. duck-boat games until the 10 minutes are up: the game being played runs on to its egg, then the
#      good-night scene;
#   3. a restart the same day goes straight back to bed; the next morning (a scripted date) the menu opens
#      again and a new duck-boat game starts.
# Prints each step with its game time and exits 1 if one is missing. Traces, and where a window can be
# drawn off screen the pictures of the panel and the good-night scene, land in build/parents-corner-demo/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if [[ ! -x build/kinnoli ]]; then
  scripts/install-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build --target kinnoli -j"$(nproc)" >/dev/null

out=build/parents-corner-demo
rm -rf "$out"
mkdir -p "$out/data"

# A grown-up's birth year on the keypad from game time $1, one key a frame or more apart, then confirm.
year() { awk -v t="$1" 'BEGIN { n = split("1 9 8 5", d, " ");
  for (i = 1; i <= n; i++) printf "at %.1f click %s\n", t + 0.1 * i, d[i]; printf "at %.1f click Confirm\n", t + 0.6 }'; }
{
  echo 'at 5 click LocaleDone'
  echo 'at 6 click ParentsCornerButton'
  year 6.4
  echo 'at 7.5 click KioskOn'
  echo 'at 8 click "Limit 10"'
  echo 'at 8.5 click CornerClose'
  echo 'at 9 key back  # kiosk mode: the menu does not quit'
  echo 'at 9.5 close   # nor does the window close request'
  echo 'at 34 click ParentsCornerButton'
  year 34.4
  echo 'at 35.5 click CornerQuit'
} >"$out/corner.script"
echo 'at 10 date 2026-06-02  # the next morning' >"$out/morning.script"

today=(--headless --seed 1 --date 2026-06-01 --data-dir "$out/data")
./build/kinnoli "${today[@]}" --script "$out/corner.script" --trace "$out/corner.jsonl" --until 60
./build/kinnoli "${today[@]}" --autoplay PlayDuckBoat --trace "$out/play.jsonl" --until 640
cp -r "$out/data" "$out/bedtime-data"
./build/kinnoli "${today[@]}" --autoplay PlayDuckBoat --script "$out/morning.script" --trace "$out/morning.jsonl" \
  --until 90

missing=0
# One line per step: its game time and what happened.
show() {  # FILE PATTERN LABEL [last]: the first matching line, or the last
  local lines
  lines=$(grep -E "$2" "$1" || true)
  if [[ "${4:-}" == last ]]; then lines=$(tail -1 <<<"$lines"); else lines=$(head -1 <<<"$lines"); fi
  if [[ -z "$lines" ]]; then
    echo "  MISSING   $3"
    missing=1
    return
  fi
  while IFS= read -r l; do
    printf '  %7.2f s  %s\n' "$(sed -E 's/^\{"t":([0-9.]+).*/\1/' <<<"$l")" "$3"
  done <<<"$lines"
}
echo "run 1: the corner"
show "$out/corner.jsonl" '"object":"PrivacyPanel","active":true' "the gear shows the birth-year check"
show "$out/corner.jsonl" '"object":"ParentsCornerPanel","active":true' "a grown-up's birth year opens the panel"
show "$out/corner.jsonl" '"key":"KioskMode","value":1' "kiosk mode on (pref KioskMode 1)"
show "$out/corner.jsonl" '"key":"PlayTimeLimit","value":10' "10 minutes of play a day (pref PlayTimeLimit 10)"
show "$out/corner.jsonl" 'Back ignored' "Back does not quit"
show "$out/corner.jsonl" 'close request ignored' "nor does the window's close request"
show "$out/corner.jsonl" '"kind":"quit"' "the panel's Quit ends the run"
echo "run 2: duck boats until the time is up"
show "$out/play.jsonl" 'App: kiosk mode on' "kiosk mode again, from the stored switch"
show "$out/play.jsonl" '"name":"DuckBoat' "a duck-boat game"
show "$out/play.jsonl" 'minutes are up' "the 10 minutes are up, in the middle of a game"
show "$out/play.jsonl" '"name":"level_end"' "that game's egg cracks into a sticker" last
show "$out/play.jsonl" '"name":"GoodNight"' "the good-night scene, after the egg"
show "$out/play.jsonl" '"clip":"music/lullaby"' "the lullaby"
echo "run 3: a restart, then the next morning"
show "$out/morning.jsonl" '"name":"GoodNight"' "still bedtime today"
show "$out/morning.jsonl" 'a new day' "the next morning"
show "$out/morning.jsonl" '"name":"DuckBoat' "a new duck-boat game"
if ((missing)); then echo "parents-corner-demo: a step is missing" >&2; fi

# Pictures: the panel with kiosk mode and the limit chosen, and bedtime.
if SDL_VIDEODRIVER=offscreen ./build/kinnoli --seed 1 --date 2026-06-01 --data-dir "$out/panel-data" \
    --script "$out/corner.script" --screenshot "$out/panel.png" --at 8.2 --until 8.3 >/dev/null 2>&1 &&
  SDL_VIDEODRIVER=offscreen ./build/kinnoli --seed 1 --date 2026-06-01 --data-dir "$out/bedtime-data" \
    --screenshot "$out/goodnight.png" --at 8 --until 8.1 >/dev/null 2>&1; then
  echo "pictures: $out/panel.png $out/goodnight.png"
else
  echo "pictures: none (no window could be drawn here)"
fi
exit "$missing"
