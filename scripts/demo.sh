#!/usr/bin/env bash
# The main job on the bundled sample: builds the tool set, builds the sample database from
# samples/shop.vqd and runs the programs on it. Everything it makes goes to demo-out/ in the
# checkout (the database under demo-out/db/, one listing per program beside it).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"
out="$root/demo-out"
rm -rf "$out"
mkdir -p "$out/db"
build/tools/vqbuild/vqbuild samples/shop.vqd "$out/db/SHOP"
echo "The sample database samples/shop.vqd, as its owner BOSS sees it:"
build/tools/vqdump/vqdump "$out/db/SHOP" --user BOSS

# Each program's step follows; each writes its listing into $out and says where it is.

echo "Done: the results are in demo-out/."
