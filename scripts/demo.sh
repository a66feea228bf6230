#!/usr/bin/env bash
# The main job on the bundled sample: builds the tool set, builds the sample database from
# samples/shop.vqd, runs every program on it and on the sample application samples/shop_app/,
# renders every listing with lstview as readable pages of text and as HTML pages, and documents
# the sample database and application as one site with vqdoc, printing the path of its index
# page last.
# Everything it makes goes to demo-out/ in the checkout (the database under demo-out/db/, each
# program's listing beside it, the renderings under demo-out/view/). The build's output goes to
# demo-out/build.log and what each step prints to demo-out/demo.log; the screen gets one line a
# step, the first page of each rendering, and at the end where everything is.
# Usage: scripts/demo.sh                    builds into build/, results in demo-out/
#        scripts/demo.sh --built DIR OUT    the tool set already built in DIR, results in OUT
#                                           (the tests run it so)
#
# A step is a block that calls `step` with the line it shows and its command (the command's own
# output goes to the log; a command whose exit code is not 0 fails the demo unless the codes it
# may end with are given with `step -c CODES`), then `result` for each file it made, which the
# closing list shows. Another step is one more such block before the closing list.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
if [[ ${1:-} == --built && $# == 3 ]]; then
  build=$(cd "$2" && pwd)
  mkdir -p "$3"
  out=$(cd "$3" && pwd)
  built=yes
  shown_out=$out  # how the screen names the results' directory
else
  build=$root/build
  out=$root/demo-out
  built=no
  shown_out=demo-out
fi
rm -rf "$out"
mkdir -p "$out/db"
log=$out/demo.log
: >"$log"

# Shows the last lines of a log and ends the demo.
fail_with_log() {
  echo "demo: $1 failed; the end of $2:" >&2
  tail -n 25 "$2" | sed 's/^/  /' >&2
  exit 1
}

# step [-c CODES] LINE COMMAND...: runs COMMAND with its output in the log, then shows LINE.
# CODES (e.g. "0 2") are the exit codes the command may end with; the code is in $step_code.
step_code=0
step() {
  local codes="0"
  if [[ $1 == -c ]]; then codes=$2; shift 2; fi
  local line=$1; shift
  echo "== $line" >>"$log"
  step_code=0
  "$@" >>"$log" 2>&1 || step_code=$?
  [[ " $codes " == *" $step_code "* ]] || fail_with_log "${line%%:*} (exit code $step_code)" "$log"
  echo "${line//\$code/$step_code}"
}

# result FILES WHAT: one line of the closing list.
results=()
result() { results+=("$(printf '  %-45s %s' "$1" "$2")"); }

if [[ $built == no ]]; then
  echo "Building the tool set into build/ (its output in $shown_out/build.log) ..."
  {
    bash scripts/install-deps.sh
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j "$(nproc 2>/dev/null || echo 2)"
  } >"$out/build.log" 2>&1 || fail_with_log "the build" "$out/build.log"
fi

# vqbuild and vqdump: the sample database, and what it holds as its owner BOSS sees it.
step "vqbuild: the sample database samples/shop.vqd in $shown_out/db/ (SHOP1.vqf, SHOP2.vqf, SHOP3.vqf)" \
  "$build/tools/vqbuild/vqbuild" samples/shop.vqd "$out/db/SHOP"
step "vqdump: what the database holds, as its owner BOSS sees it, in $shown_out/vqdump.txt" \
  bash -c '"$1" "$2" --user BOSS >"$3"' _ "$build/tools/vqdump/vqdump" "$out/db/SHOP" "$out/vqdump.txt"
result "db/, vqdump.txt" "the sample database and its dump (vqbuild, vqdump)"

# dictdoc: the sample's whole data dictionary (selector 0) appended to SHOP.DOC, with the
# program's message file beside it in the current directory.
cp common/messages/dict.msg "$out/"
step "dictdoc: the data dictionary of the sample in $shown_out/SHOP.DOC (with layout codes)" \
  bash -c 'cd "$1" && "$2/dictdoc/dictdoc" db/SHOP SHOP.DOC 0 BOSS' _ "$out" "$build"

# namelist: the sample's forms and reports as the menu program gets them, each list in its own
# directory (the program writes KY_FLBLD.LST and KY_FLBLD.CNT into the current directory).
for kind in forms reports; do
  mkdir -p "$out/namelist/$kind"
  cp common/messages/ky_flbld.msg "$out/namelist/$kind/"
  step "namelist $kind: the sample's $kind names in $shown_out/namelist/$kind/KY_FLBLD.LST and .CNT" \
    bash -c 'cd "$1" && "$2/namelist/namelist" "$3" "$4" BOSS' _ "$out/namelist/$kind" "$build" "$out/db/SHOP" "$kind"
done
result "namelist/forms/, namelist/reports/" "the form and report names as the menu program gets them"

# appxref: the sample application samples/shop_app (its command files, its procedure file and its
# TAVO.CFG) analysed from RUN SHOP.CMD in a copy under shop_app/, beside the program's message
# file: call tree, cross-reference and error list in shop_app/SHOPAPP.LST. The sample has two
# deliberate faults (a missing command file, a missing procedure), so the exit code is 2, the code
# of the last failed target.
cp -r samples/shop_app "$out/shop_app"
cp common/messages/ky_call.msg "$out/shop_app/"
step -c "0 1 2" "appxref: the sample application analysed from RUN SHOP.CMD in $shown_out/shop_app/SHOPAPP.LST (exit code \$code: its two deliberate faults)" \
  bash -c 'cd "$1" && "$2/appxref/appxref" 80 1 1 SHOPAPP.LST "" SHOP.CMD' _ "$out/shop_app" "$build"

# vqlint: the sample application checked against the sample database (read as its owner BOSS),
# as text and as JSON. The sample's deliberate faults and its unused objects are findings, so the
# exit code is 1.
step -c "0 1" "vqlint: the application checked against its database in $shown_out/vqlint.txt (exit code \$code: findings)" \
  bash -c '"$1" --user BOSS "$2" "$3" >"$4"' _ "$build/tools/vqlint/vqlint" "$out/db/SHOP" "$out/shop_app/SHOP.CMD" "$out/vqlint.txt"
step -c "0 1" "vqlint --json: the same findings as JSON in $shown_out/vqlint.json" \
  bash -c '"$1" --json --user BOSS "$2" "$3" >"$4"' _ "$build/tools/vqlint/vqlint" "$out/db/SHOP" "$out/shop_app/SHOP.CMD" "$out/vqlint.json"
result "vqlint.txt, vqlint.json" "the application checked against its database (vqlint)"

# srclist: every command file of the sample application listed with its heading (destination a
# file, heading 1) into srclist/, so that the application's HTML page links its cross-reference
# to them.
mkdir -p "$out/srclist"
list_sources() {
  for source_file in samples/shop_app/*.CMD; do
    "$build/srclist/srclist" "$source_file" "$out/srclist/$(basename "$source_file" .CMD).LST" 1
  done
}
step "srclist: the application's command files listed with their headings in $shown_out/srclist/" list_sources
result "SHOP.DOC, shop_app/SHOPAPP.LST, srclist/" "the listings as the programs wrote them"

# lstview --application: the sample application's documentation on one page: its dictionary,
# call tree, cross-reference and error list, its command files as numbered sources that the
# cross-reference and the findings link to, and vqlint's findings.
step "lstview --application: the whole application on one page in $shown_out/shop_app.html" \
  "$build/tools/lstview/lstview" --application --output "$out/shop_app.html" "$out/SHOP.DOC" \
  "$out/shop_app/SHOPAPP.LST" "$out/vqlint.json" "$out"/shop_app/*.CMD
result "shop_app.html" "the application on one page: dictionary, listings, sources, findings"

# dirlist: the sample's directory into dirlist.txt, run beside its message file.
mkdir -p "$out/dirlist"
cp common/messages/ky_dir.msg "$out/dirlist/"
step "dirlist: the sample's directory in $shown_out/dirlist.txt (CR LF lines, a form feed at each page start)" \
  bash -c 'cd "$1" && "$2/dirlist/dirlist" "$3/samples/*.*" "$4"' _ "$out/dirlist" "$build" "$root" "$out/dirlist.txt"
result "dirlist.txt" "the directory listing of samples/ (dirlist)"

# vqdict: the sample's dictionary as JSON, its relationships as a Graphviz diagram (DOT and SVG),
# its rows exported into SQLite, and the dictionary report as one HTML page with the diagram
# beside it, each table box linked to its entry.
mkdir -p "$out/vqdict"
vqdict=$build/tools/vqdict/vqdict
step "vqdict json: the dictionary as JSON in $shown_out/vqdict/SHOP.json" \
  "$vqdict" json "$out/db/SHOP" BOSS --output "$out/vqdict/SHOP.json"
step "vqdict diagram: the tables' relationships in $shown_out/vqdict/SHOP.dot and SHOP.svg" \
  bash -c '"$1" diagram "$2" --user BOSS --output "$3.dot" && "$1" diagram "$2" --user BOSS --svg --output "$3.svg"' \
  _ "$vqdict" "$out/db/SHOP" "$out/vqdict/SHOP"
step "vqdict export: the sample's rows in $shown_out/vqdict/SHOP.sqlite" \
  "$vqdict" export "$out/db/SHOP" --sqlite "$out/vqdict/SHOP.sqlite" BOSS
step "lstview --html --diagram: the dictionary with its diagram as one page in $shown_out/vqdict/SHOP.html" \
  bash -c '"$1" diagram "$2" --user BOSS --svg --links --output "$3/links.svg" && "$4" --html --diagram "$3/links.svg" --output "$3/SHOP.html" "$5"' \
  _ "$vqdict" "$out/db/SHOP" "$out/vqdict" "$build/tools/lstview/lstview" "$out/SHOP.DOC"
result "vqdict/" "JSON, diagram (DOT, SVG), rows in SQLite, the dictionary page with its diagram"

# lstview: every listing with layout codes made readable, as pages of text (60 lines, each page
# begun with its heading and its page number, a table's heading repeated where it goes on) and as
# one HTML page each: the data dictionary report, and the application's listing together with the
# source listings of its command files, to which its cross-reference links.
mkdir -p "$out/view"
lstview=$build/tools/lstview/lstview
application=("$out/shop_app/SHOPAPP.LST" "$out"/srclist/*.LST)
step "lstview: the data dictionary readable in $shown_out/view/dictionary.txt and dictionary.html" \
  bash -c '"$1" --output "$2.txt" "$3" && "$1" --html --output "$2.html" "$3"' _ "$lstview" "$out/view/dictionary" "$out/SHOP.DOC"
step "lstview: the application readable in $shown_out/view/application.txt and application.html" \
  bash -c '"$1" --output "$2.txt" "${@:3}" && "$1" --html --output "$2.html" "${@:3}"' _ "$lstview" "$out/view/application" "${application[@]}"
result "view/dictionary.txt, view/dictionary.html" "the data dictionary report, readable (dictdoc)"
result "view/application.txt, view/application.html" "call tree, cross-reference, error list, sources (appxref, srclist)"

# vqdoc: the sample database and application documented as one site (a page per table, view,
# form, report and command file, relationships with their diagram, call tree, cross-reference,
# error list, findings, search, the printable listings), run from the application's directory
# as a user runs it on their own. Its index page's path is the demo's last line.
step "vqdoc: the sample database and application as one site in $shown_out/site/" \
  bash -c 'cd "$1" && "$2/tools/vqdoc/vqdoc" --user BOSS --title "The shop: database and application" --output "$3" "$4" SHOP.CMD' \
  _ "$out/shop_app" "$build" "$out/site" "$out/db/SHOP"
result "site/" "the database and application as one site (vqdoc); its index page below"

# The first page of each rendering.
pages() { echo $(( ($(wc -l <"$1") + 59) / 60 )); }
first_page() { sed -n '1,60p' "$1" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' | sed 's/^/  /'; }
echo
echo "The data dictionary, the first of its $(pages "$out/view/dictionary.txt") pages:"
first_page "$out/view/dictionary.txt"
echo
echo "The application, the first of its $(pages "$out/view/application.txt") pages:"
first_page "$out/view/application.txt"

echo
echo "Done: the results are in $shown_out/ (what each step printed in demo.log):"
printf '%s\n' "${results[@]}"
echo "The sample's site, to open in a browser:"
echo "$out/site/index.html"
