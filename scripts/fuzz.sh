#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs each of them in turn.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
#   SECONDS  time per target (default 60); TARGETs default to all of fuzz/*_fuzz.cpp.
# Each target starts from the seeds fuzz_seeds writes and from fuzz/corpus/<target>/ (inputs of
# faults found before); what it learns goes to build-fuzz/corpus/<target>/, crashes and hangs to
# build-fuzz/artifacts/. The targets that take WHERE clauses get the clause words from
# fuzz/where.dict. A hang counts after 5 seconds on one input. The exit code is 1 when any
# target found a fault.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVESPRA_FUZZ=ON -DVESPRA_SANITIZE=ON >/dev/null || exit 1
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target fuzz_seeds "${targets[@]}" || exit 1
seeds="$build/seeds"
rm -rf "$seeds"
"$build/fuzz/fuzz_seeds" "$seeds" || exit 1
mkdir -p "$build/artifacts"
failed=0
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "fuzz/corpus/$t"
  dict=()
  [[ $t == where_fuzz || $t == corrupt_where_fuzz || $t == deep_rows_fuzz ]] && dict=(-dict=fuzz/where.dict)
  echo "== $t: $seconds s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz/$t" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 "${dict[@]}" \
    -artifact_prefix="$PWD/$build/artifacts/$t-" -print_final_stats=1 \
    "$build/corpus/$t" "$seeds/$t" "fuzz/corpus/$t" 2>&1 | tail -n 25
  [[ ${PIPESTATUS[0]} -eq 0 ]] || { echo "== $t found a fault"; failed=1; }
done
exit $failed
