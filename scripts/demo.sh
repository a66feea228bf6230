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

# dictdoc: the sample's whole data dictionary (selector 0) appended to demo-out/SHOP.DOC, with
# the program's message file beside it in the current directory.
cp common/messages/dict.msg "$out/"
(cd "$out" && "$root/build/dictdoc/dictdoc" db/SHOP SHOP.DOC 0 BOSS)
echo
echo "dictdoc: the data dictionary of the sample is in demo-out/SHOP.DOC; its first lines, with"\
     "the layout codes shown as {XX}:"
tr '\021\020' '{}' <"$out/SHOP.DOC" | tr -d '\r' | sed -n '1,40s/^/  /p'

# namelist: the sample's forms and reports as the menu program gets them, each list in its own
# directory (the program writes KY_FLBLD.LST and KY_FLBLD.CNT into the current directory).
for kind in forms reports; do
  mkdir -p "$out/namelist/$kind"
  cp common/messages/ky_flbld.msg "$out/namelist/$kind/"
  (cd "$out/namelist/$kind" && "$root/build/namelist/namelist" "$out/db/SHOP" "$kind" BOSS)
  echo
  echo "namelist $kind: demo-out/namelist/$kind/KY_FLBLD.LST (CR LF lines, closed by Ctrl-Z),"\
       "$(tr -d '\032' <"$out/namelist/$kind/KY_FLBLD.CNT") names:"
  tr -d '\r\032' <"$out/namelist/$kind/KY_FLBLD.LST" | sed 's/^/  /'
done

# appxref: the sample application samples/shop_app (its command files, its procedure file and its
# TAVO.CFG) analysed from RUN SHOP.CMD in a copy under demo-out/shop_app, beside the program's
# message file: call tree, cross-reference and error list in demo-out/shop_app/SHOPAPP.LST. The
# sample has two deliberate faults (a missing command file, a missing procedure), so the exit code
# is 2, the code of the last failed target.
cp -r samples/shop_app "$out/shop_app"
cp common/messages/ky_call.msg "$out/shop_app/"
appxref_code=0
(cd "$out/shop_app" && "$root/build/appxref/appxref" 80 1 1 SHOPAPP.LST "" SHOP.CMD) \
  || appxref_code=$?
echo
echo "appxref: the sample application in demo-out/shop_app/SHOPAPP.LST (exit code $appxref_code);"\
     "its call tree and error list, with the layout codes shown as {XX}:"
tr '\021\020' '{}' <"$out/shop_app/SHOPAPP.LST" | tr -d '\r' |
  sed -n '/^{EH}{TC}Call tree/,/^{SH}/p; /^{EH}{TC}Syntax/,$p' | sed '/^{SH}/d; s/^/  /'

# vqlint: the sample application checked against the sample database (read as its owner BOSS),
# as text in demo-out/vqlint.txt and as JSON in demo-out/vqlint.json. The sample's deliberate
# faults and its unused objects are findings, so the exit code is 1.
vqlint_code=0
build/tools/vqlint/vqlint --user BOSS demo-out/db/SHOP demo-out/shop_app/SHOP.CMD \
  >"$out/vqlint.txt" || vqlint_code=$?
(( vqlint_code <= 1 )) || exit "$vqlint_code"
build/tools/vqlint/vqlint --json --user BOSS demo-out/db/SHOP demo-out/shop_app/SHOP.CMD \
  >"$out/vqlint.json" || (( $? == 1 ))
echo
echo "vqlint: the sample application checked against its database (exit code $vqlint_code),"\
     "in demo-out/vqlint.txt and demo-out/vqlint.json:"
sed 's/^/  /' "$out/vqlint.txt"

# lstview --application: the sample application's documentation on one page: its dictionary,
# call tree, cross-reference and error list, its command files as numbered sources that the
# cross-reference and the findings link to, and vqlint's findings, in demo-out/shop_app.html.
build/tools/lstview/lstview --application --output "$out/shop_app.html" "$out/SHOP.DOC" \
  "$out/shop_app/SHOPAPP.LST" "$out/vqlint.json" "$out"/shop_app/*.CMD
echo "lstview: the sample application's documentation on one page in demo-out/shop_app.html"

# srclist: a plain listing with its heading (destination a file, heading 1) of the sample
# application's first command file, or of the sample's description while it has none.
source_file=$(find samples -iname '*.cmd' -type f | LC_ALL=C sort | head -n 1)
source_file=${source_file:-samples/shop.vqd}
echo
build/srclist/srclist "$source_file" "$out/srclist.txt" 1
echo "srclist: $source_file listed with its heading in demo-out/srclist.txt"

# dirlist: the sample's directory into demo-out/dirlist.txt, run beside its message file.
mkdir -p "$out/dirlist"
cp common/messages/ky_dir.msg "$out/dirlist/"
(cd "$out/dirlist" && "$root/build/dirlist/dirlist" "$root/samples/*.*" "$out/dirlist.txt")
echo
echo "dirlist: the sample's directory in demo-out/dirlist.txt (CR LF lines, a form feed at each"\
     "page start):"
{ tr -d '\r' <"$out/dirlist.txt"; echo; } | tr '\f' '\n' | sed '/^$/d; s/^/  /'

# vqdict: the sample's dictionary as JSON, its relationships as a Graphviz diagram (DOT and SVG),
# its rows exported into SQLite.
mkdir -p "$out/vqdict"
build/tools/vqdict/vqdict json "$out/db/SHOP" BOSS --output "$out/vqdict/SHOP.json"
build/tools/vqdict/vqdict diagram "$out/db/SHOP" --user BOSS --output "$out/vqdict/SHOP.dot"
build/tools/vqdict/vqdict diagram "$out/db/SHOP" --user BOSS --svg --output "$out/vqdict/SHOP.svg"
build/tools/vqdict/vqdict export "$out/db/SHOP" --sqlite "$out/vqdict/SHOP.sqlite" BOSS >"$out/vqdict/export.txt"
# The dictionary report as one HTML page with the diagram beside it, each table box linked to its entry.
build/tools/vqdict/vqdict diagram "$out/db/SHOP" --user BOSS --svg --links --output "$out/vqdict/links.svg"
build/tools/lstview/lstview --html --diagram "$out/vqdict/links.svg" --output "$out/vqdict/SHOP.html" "$out/SHOP.DOC"
echo
echo "vqdict: the sample's dictionary in demo-out/vqdict/SHOP.json, its diagram in"\
     "demo-out/vqdict/SHOP.dot and SHOP.svg; the diagram's relationships:"
grep -- ' -> ' "$out/vqdict/SHOP.dot" | sed 's/ \[.*label=<\([^>]*\)>.*/  (\1)/; s/ \[.*//; s/^ */  /'
echo "vqdict: the dictionary with its diagram as one page in demo-out/vqdict/SHOP.html;"\
     "the sample's rows in demo-out/vqdict/SHOP.sqlite:"
sed 's/^/  /' "$out/vqdict/export.txt"

echo "Done: the results are in demo-out/."
