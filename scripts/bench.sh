#!/usr/bin/env bash
# Builds and runs the benchmarks (dblib against SQLite on the same data).
# Usage: scripts/bench.sh [--rows=N] [benchmark flags]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVESPRA_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc 2>/dev/null || echo 2)" --target scan_bench
build-bench/bench/scan_bench "$@"
