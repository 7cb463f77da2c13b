#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's pictures from the game itself: the menu and four games, as autoplay reaches them, in
# docs/screenshots/. Small (640x360) so the repository stays light. Runs without a display (SDL's offscreen
# driver) on a throwaway data folder with a fixed seed; the window steps by real frame times, so pictures
# differ a little between runs (a falling fruit, a splash); look at them before committing.
# Usage: scripts/screenshots.sh   (KINNOLI_BIN names the binary; default build-play/kinnoli)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bin="${KINNOLI_BIN:-build-play/kinnoli}"
if [[ ! -x "$bin" ]]; then
  echo "screenshots: no $bin; build it first (scripts/play.sh --version builds it)" >&2
  exit 1
fi
out=docs/screenshots
mkdir -p "$out"
data="$(mktemp -d "${TMPDIR:-/tmp}/kinnoli-shots.XXXXXX")"
trap 'rm -rf "$data"' EXIT

# file, menu entry to autoplay ("" for the menu alone), game time of the picture
shots=(
  "menu.png||8"
  "duck-boat.png|PlayDuckBoat|10"
  "shapes.png|PlayShape|10"
  "feeding.png|PlayFeeding|13"
  "fruit-bowl.png|PlayWatermelon|28"
)
for shot in "${shots[@]}"; do
  IFS='|' read -r file entry at <<<"$shot"
  rm -rf "${data:?}"/*
  # A first start asks for the language; a short first run answers it, as a parent would have.
  "$bin" --headless --data-dir "$data" --seed 1 --until 5 >/dev/null 2>&1
  args=(--data-dir "$data" --seed 1 --width 640 --height 360 --screenshot "$out/$file" --at "$at" --until "$((at + 1))")
  [[ -n "$entry" ]] && args+=(--autoplay "$entry")
  if ! SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" "${args[@]}" >"$data.log" 2>&1; then
    cat "$data.log" >&2
    rm -f "$data.log"
    echo "screenshots: $file failed" >&2
    exit 1
  fi
  echo "screenshots: $out/$file ($(du -k "$out/$file" | cut -f1) KiB)"
done
rm -f "$data.log"

# The parents' corner's week page, from a made-up week of one child's records (a day without play, a
# daily limit of 30 minutes), opened by a grown-up's birth year.
rm -rf "${data:?}"/*
"$bin" --headless --data-dir "$data" --seed 1 --until 5 --date 2027-01-05 >/dev/null 2>&1
{
  echo 'kinnoli-prefs 1'
  printf 'i\t%s\t%s\n' 2026-12-30/PlayDuckBoat 1080 2026-12-30/PlayPuzzle 600 2026-12-31/PlayDuckBoat 1500 \
    2026-12-31/*stickers 1 2027-01-01/PlayCardMatchAnimal 900 2027-01-03/PlayDuckBoat 1200 \
    2027-01-03/PlayWatermelon 1500 2027-01-04/PlayPuzzle 1200 2027-01-05/PlayDuckBoat 600 \
    2027-01-05/PlayCardMatchAnimal 720 2027-01-05/*stickers 2
} >"$data/children/1/records.txt"
printf 'i\tPlayTimeLimit\t30\n' >>"$data/children/1/prefs.txt"
printf 'at %s click %s\n' 6 ParentsCornerButton 6.5 1 6.6 9 6.7 8 6.8 5 7 Confirm 7.5 CornerWeek >"$data.script"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --data-dir "$data" --seed 1 --date 2027-01-05 --width 640 \
  --height 360 --script "$data.script" --screenshot "$out/week.png" --at 8.5 --until 9 >/dev/null 2>&1
rm -f "$data.script"
echo "screenshots: $out/week.png ($(du -k "$out/week.png" | cut -f1) KiB)"
