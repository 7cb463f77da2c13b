#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything with warnings as errors and runs the tests.
# Usage: scripts/test.sh [--sanitize]   (--sanitize: Debug build with ASan+UBSan in build-asan/)
# KINNOLI_JOBS: parallel build and test jobs (default: every core).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

sanitize=0
if [[ "${1-}" == "--sanitize" ]]; then
  sanitize=1
  shift
fi
if (($# > 0)); then
  echo "usage: scripts/test.sh [--sanitize]" >&2
  exit 2
fi

scripts/install-deps.sh

if ((sanitize)); then
  dir=build-asan
  # Benchmarks under sanitizers measure nothing useful, so they are left out of this build.
  options=(-DKINNOLI_SANITIZE=ON -DKINNOLI_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  # play.sh builds in build-play/; pin SANITIZE off in case this cache was configured by hand.
  dir=build
  options=(-DKINNOLI_SANITIZE=OFF)
fi

cmake -S . -B "$dir" -G Ninja -DKINNOLI_WERROR=ON -DKINNOLI_TESTS=ON "${options[@]}"
jobs="${KINNOLI_JOBS:-$(nproc)}"
cmake --build "$dir" -j"$jobs"
exec ctest --test-dir "$dir" --output-on-failure -j"$jobs"
