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
