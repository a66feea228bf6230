#!/usr/bin/env bash
# Runs the main job on the bundled sample. No program of the tool set exists yet; until the
# first one lands this builds the library and the database builder and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"
echo "The programs (dictdoc first) are not built yet: this command will run dictdoc on samples/ once it lands."
