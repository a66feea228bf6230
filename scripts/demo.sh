#!/usr/bin/env bash
# Runs the main job on the bundled sample. No program of the tool set exists yet; until the
# first one lands this builds the library and the tools, builds the sample database into a
# temporary directory and shows it with vqdump, and says that the programs are still to come.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"
sample_dir="$(mktemp -d)"
trap 'rm -rf "$sample_dir"' EXIT
build/tools/vqbuild/vqbuild samples/shop.vqd "$sample_dir/SHOP"
echo "The sample database samples/shop.vqd, as its owner BOSS sees it:"
build/tools/vqdump/vqdump "$sample_dir/SHOP" --user BOSS
echo "The programs (dictdoc first) are not built yet: this command will run dictdoc on samples/ once it lands."
