#!/usr/bin/env bash
# Builds the tool set twice (a normal build and one with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test of both under CTest. Both builds treat every
# compiler warning as an error, so a new warning fails the run.
# Usage: scripts/test.sh            (both builds)
#        scripts/test.sh normal     (only the normal build; likewise: sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
which=${1:-all}
run_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESPRA_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure
}
if [[ $which == all || $which == normal ]]; then
  run_build build
fi
if [[ $which == all || $which == sanitize ]]; then
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 run_build build-asan -DVESPRA_SANITIZE=ON
fi
