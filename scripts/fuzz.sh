#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for SECONDS.
# Usage: scripts/fuzz.sh SECONDS [TARGET...]     targets: script prefs stickers cli conf clip_index event_file
#                                               (default: all)
# Every input kept under fuzz/regressions/TARGET/ is replayed first; a crash, a sanitizer report or a broken
# property fails the run, and the input that caused it is left in build-fuzz/artifacts/TARGET/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

usage() { echo "usage: scripts/fuzz.sh SECONDS [script|prefs|stickers|cli|conf|clip_index|event_file]..." >&2; exit 2; }
(($# >= 1)) || usage
seconds=$1
shift
[[ "$seconds" =~ ^[0-9]+$ ]] && ((seconds > 0)) || { echo "fuzz: SECONDS must be a whole number > 0, not '$seconds'" >&2; exit 2; }
all=(script prefs stickers cli conf clip_index event_file)
targets=("$@")
((${#targets[@]})) || targets=("${all[@]}")
for t in "${targets[@]}"; do
  [[ " ${all[*]} " == *" $t "* ]] || { echo "fuzz: unknown target '$t' (targets: ${all[*]})" >&2; exit 2; }
done

scripts/install-deps.sh
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for t in "${targets[@]}"; do
  work=build-fuzz/corpus/$t
  artifacts=build-fuzz/artifacts/$t
  mkdir -p "$work" "$artifacts"
  if compgen -G "fuzz/regressions/$t/*" >/dev/null; then
    if ! ./build-fuzz/fuzz_"$t" fuzz/regressions/"$t"/* >build-fuzz/"$t"-regressions.log 2>&1; then
      echo "fuzz $t: a kept regression input fails again (build-fuzz/$t-regressions.log)"
      failed+=("$t")
      continue
    fi
  fi
  log=build-fuzz/$t.log
  if ./build-fuzz/fuzz_"$t" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts/" \
      -timeout=10 -rss_limit_mb=2048 "$work" fuzz/corpus/"$t" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz $t: ${seconds}s, $runs inputs, no fault (corpus $(find "$work" -type f | wc -l) files)"
  else
    echo "fuzz $t: FAULT — see $log; input kept in $artifacts/"
    grep -m3 -E 'ERROR|SUMMARY' "$log" || true
    failed+=("$t")
  fi
done
((${#failed[@]} == 0)) || { echo "fuzz: failed: ${failed[*]}"; exit 1; }
