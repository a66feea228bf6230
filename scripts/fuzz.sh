#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs each of them.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
#   SECONDS  time per target (default 60; 0: no time limit, for a run bounded by FUZZ_RUNS);
#   TARGETs default to all of fuzz/*_fuzz.cpp.
# Environment:
#   FUZZ_RUNS=N      stop each target after N executions as well (long runs: FUZZ_RUNS=10000000)
#   FUZZ_PARALLEL=N  run up to N targets at a time (default 1)
#   FUZZ_PROCESSES=N run each target as N processes sharing its corpus directory (default 1; each
#                    stops after its share of FUZZ_RUNS, and the executions shown are their sum)
#   FUZZ_BUILD=DIR   the build directory (default build-fuzz; a long run may want its own, so that
#                    a rebuild meanwhile leaves its executables alone)
# Each target starts from the seeds fuzz_seeds writes and from fuzz/corpus/<target>/ (inputs of
# faults found before); what it learns goes to BUILD/corpus/<target>/, crashes and hangs to
# BUILD/artifacts/, its whole output to BUILD/logs/<target>.log (the last lines and the totals are
# shown). To run one input again, give the target its absolute path (the programs' targets work
# in a directory of their own): build-fuzz/fuzz/dictdoc_fuzz "$PWD/build-fuzz/artifacts/...". The targets that take WHERE clauses get the clause words from
# fuzz/where.dict. A hang counts after 5 seconds on one input, a leak or an out-of-bounds access
# at once. The exit code is 1 when any target found a fault.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
shift || true
runs=${FUZZ_RUNS:--1}
parallel=${FUZZ_PARALLEL:-1}
processes=${FUZZ_PROCESSES:-1}
runs_each=$runs
(( runs > 0 )) && runs_each=$(( (runs + processes - 1) / processes ))
build=$root/${FUZZ_BUILD:-build-fuzz}
bash scripts/install-deps.sh && bash scripts/install-deps.sh fuzz || exit 1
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
mkdir -p "$build/artifacts" "$build/logs"

# Runs one target as its processes (paths are absolute: the programs' targets work in a directory
# of their own). The processes share BUILD/corpus/<target>/ and take up what the others add to it
# (-reload). The log of process i is BUILD/logs/<target>.log, or <target>.<i>.log when there are
# several.
log_of() { if (( processes == 1 )); then echo "$build/logs/$1.log"; else echo "$build/logs/$1.$2.log"; fi; }
run_target() {
  local t=$1 dict=() i code=0 members=()
  mkdir -p "$build/corpus/$t" "$root/fuzz/corpus/$t"
  [[ $t == where_fuzz || $t == corrupt_where_fuzz || $t == deep_rows_fuzz ]] && dict=(-dict="$root/fuzz/where.dict")
  for (( i = 1; i <= processes; ++i )); do
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$build/fuzz/$t" -max_total_time="$seconds" -runs="$runs_each" -timeout=5 -rss_limit_mb=2048 \
      -reload=1 "${dict[@]}" -artifact_prefix="$build/artifacts/$t-" -print_final_stats=1 \
      "$build/corpus/$t" "$seeds/$t" "$root/fuzz/corpus/$t" >"$(log_of "$t" "$i")" 2>&1 &
    members+=($!)
  done
  for i in "${members[@]}"; do wait "$i" || code=1; done
  return $code
}

report() {
  local t=$1 code=$2 i log executions=0 longest=0 n
  echo "== $t"
  for (( i = 1; i <= processes; ++i )); do
    log=$(log_of "$t" "$i")
    grep -v -e '^"' -e '^###' -e '^stat::' "$log" | tail -n $(( processes == 1 ? 25 : 5 ))
    n=$(grep -m1 '^stat::number_of_executed_units' "$log" | awk '{print $2}')
    executions=$(( executions + ${n:-0} ))
    n=$(grep -m1 '^Done ' "$log" | awk '{print $5}')
    (( ${n:-0} > longest )) && longest=${n:-0}
  done
  echo "   executions: $executions (in $processes process(es)), seconds: $longest"
  [[ $code -eq 0 ]] || echo "== $t found a fault (logs: $(log_of "$t" 1)...)"
}

failed=0
declare -A pids=()
for t in "${targets[@]}"; do
  while (( ${#pids[@]} >= parallel )); do
    wait -n -p done_pid
    code=$?
    for k in "${!pids[@]}"; do
      if [[ ${pids[$k]} == "$done_pid" ]]; then report "$k" "$code"; unset "pids[$k]"; fi
    done
    (( code == 0 )) || failed=1
  done
  run_target "$t" &
  pids[$t]=$!
done
for k in "${!pids[@]}"; do
  wait "${pids[$k]}"
  code=$?
  report "$k" "$code"
  (( code == 0 )) || failed=1
done
exit $failed
