#!/usr/bin/env bash
# The main job on the bundled sample: builds the tool set, builds the sample database from
# samples/shop.vqd, runs every program on it and on the sample application samples/shop_app/,
# renders every listing with lstview as readable pages of text and as HTML pages, and ends by
# documenting the sample database and application as one site with vqdoc, printing the path of
# its index page last.
# Everything it makes goes to demo-out/ in the checkout (the database under demo-out/db/, each
# program's listing beside it, the renderings under demo-out/view/).
# Usage: scripts/demo.sh                    builds into build/, results in demo-out/
#        scripts/demo.sh --built DIR OUT    the tool set already built in DIR, results in OUT
#                                           (the tests run it so)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
if [[ ${1:-} == --built && $# == 3 ]]; then
  build=$(cd "$2" && pwd)
  mkdir -p "$3"
  out=$(cd "$3" && pwd)
else
  bash scripts/install-deps.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$(nproc 2>/dev/null || echo 2)"
  build=$root/build
  out=$root/demo-out
fi
rm -rf "$out"
mkdir -p "$out/db"
"$build/tools/vqbuild/vqbuild" samples/shop.vqd "$out/db/SHOP"
echo "The sample database samples/shop.vqd, as its owner BOSS sees it:"
"$build/tools/vqdump/vqdump" "$out/db/SHOP" --user BOSS

# Each program's step follows; each writes its listing into $out and says where it is.

# dictdoc: the sample's whole data dictionary (selector 0) appended to demo-out/SHOP.DOC, with
# the program's message file beside it in the current directory.
cp common/messages/dict.msg "$out/"
(cd "$out" && "$build/dictdoc/dictdoc" db/SHOP SHOP.DOC 0 BOSS)
echo
echo "dictdoc: the data dictionary of the sample is in demo-out/SHOP.DOC (with layout codes;"\
     "lstview's pages of it follow at the end)."

# namelist: the sample's forms and reports as the menu program gets them, each list in its own
# directory (the program writes KY_FLBLD.LST and KY_FLBLD.CNT into the current directory).
for kind in forms reports; do
  mkdir -p "$out/namelist/$kind"
  cp common/messages/ky_flbld.msg "$out/namelist/$kind/"
  (cd "$out/namelist/$kind" && "$build/namelist/namelist" "$out/db/SHOP" "$kind" BOSS)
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
(cd "$out/shop_app" && "$build/appxref/appxref" 80 1 1 SHOPAPP.LST "" SHOP.CMD) \
  || appxref_code=$?
echo
echo "appxref: the sample application's call tree, cross-reference and error list are in"\
     "demo-out/shop_app/SHOPAPP.LST (exit code $appxref_code; lstview's pages of it follow at the end)."

# vqlint: the sample application checked against the sample database (read as its owner BOSS),
# as text in demo-out/vqlint.txt and as JSON in demo-out/vqlint.json. The sample's deliberate
# faults and its unused objects are findings, so the exit code is 1.
vqlint_code=0
"$build"/tools/vqlint/vqlint --user BOSS "$out/db/SHOP" "$out/shop_app/SHOP.CMD" \
  >"$out/vqlint.txt" || vqlint_code=$?
(( vqlint_code <= 1 )) || exit "$vqlint_code"
"$build"/tools/vqlint/vqlint --json --user BOSS "$out/db/SHOP" "$out/shop_app/SHOP.CMD" \
  >"$out/vqlint.json" || (( $? == 1 ))
echo
echo "vqlint: the sample application checked against its database (exit code $vqlint_code),"\
     "in demo-out/vqlint.txt and demo-out/vqlint.json:"
sed 's/^/  /' "$out/vqlint.txt"

# lstview --application: the sample application's documentation on one page: its dictionary,
# call tree, cross-reference and error list, its command files as numbered sources that the
# cross-reference and the findings link to, and vqlint's findings, in demo-out/shop_app.html.
"$build"/tools/lstview/lstview --application --output "$out/shop_app.html" "$out/SHOP.DOC" \
  "$out/shop_app/SHOPAPP.LST" "$out/vqlint.json" "$out"/shop_app/*.CMD
echo "lstview: the sample application's documentation on one page in demo-out/shop_app.html"

# srclist: every command file of the sample application listed with its heading (destination a
# file, heading 1) into demo-out/srclist/, so that the application's HTML page links its
# cross-reference to them.
mkdir -p "$out/srclist"
for source_file in samples/shop_app/*.CMD; do
  name=$(basename "$source_file" .CMD)
  "$build/srclist/srclist" "$source_file" "$out/srclist/$name.LST" 1
done
echo
echo "srclist: the sample application's command files listed with their headings in"\
     "demo-out/srclist/:" $(cd "$out/srclist" && ls)

# dirlist: the sample's directory into demo-out/dirlist.txt, run beside its message file.
mkdir -p "$out/dirlist"
cp common/messages/ky_dir.msg "$out/dirlist/"
(cd "$out/dirlist" && "$build/dirlist/dirlist" "$root/samples/*.*" "$out/dirlist.txt")
echo
echo "dirlist: the sample's directory in demo-out/dirlist.txt (CR LF lines, a form feed at each"\
     "page start):"
{ tr -d '\r' <"$out/dirlist.txt"; echo; } | tr '\f' '\n' | sed '/^$/d; s/^/  /'

# vqdict: the sample's dictionary as JSON, its relationships as a Graphviz diagram (DOT and SVG),
# its rows exported into SQLite.
mkdir -p "$out/vqdict"
"$build"/tools/vqdict/vqdict json "$out/db/SHOP" BOSS --output "$out/vqdict/SHOP.json"
"$build"/tools/vqdict/vqdict diagram "$out/db/SHOP" --user BOSS --output "$out/vqdict/SHOP.dot"
"$build"/tools/vqdict/vqdict diagram "$out/db/SHOP" --user BOSS --svg --output "$out/vqdict/SHOP.svg"
"$build"/tools/vqdict/vqdict export "$out/db/SHOP" --sqlite "$out/vqdict/SHOP.sqlite" BOSS >"$out/vqdict/export.txt"
# The dictionary report as one HTML page with the diagram beside it, each table box linked to its entry.
"$build"/tools/vqdict/vqdict diagram "$out/db/SHOP" --user BOSS --svg --links --output "$out/vqdict/links.svg"
"$build"/tools/lstview/lstview --html --diagram "$out/vqdict/links.svg" --output "$out/vqdict/SHOP.html" "$out/SHOP.DOC"
echo
echo "vqdict: the sample's dictionary in demo-out/vqdict/SHOP.json, its diagram in"\
     "demo-out/vqdict/SHOP.dot and SHOP.svg; the diagram's relationships:"
grep -- ' -> ' "$out/vqdict/SHOP.dot" | sed 's/ \[.*label=<\([^>]*\)>.*/  (\1)/; s/ \[.*//; s/^ */  /'
echo "vqdict: the dictionary with its diagram as one page in demo-out/vqdict/SHOP.html;"\
     "the sample's rows in demo-out/vqdict/SHOP.sqlite:"
sed 's/^/  /' "$out/vqdict/export.txt"

# lstview: every listing with layout codes made readable, as pages of text (60 lines, each page
# begun with its heading and its page number, a table's heading repeated where it goes on) and as
# one HTML page each: the data dictionary report, and the application's listing together with the
# source listings of its command files, to which its cross-reference links.
mkdir -p "$out/view"
lstview=$build/tools/lstview/lstview
application=("$out/shop_app/SHOPAPP.LST" "$out"/srclist/*.LST)
"$lstview" --output "$out/view/dictionary.txt" "$out/SHOP.DOC"
"$lstview" --html --output "$out/view/dictionary.html" "$out/SHOP.DOC"
"$lstview" --output "$out/view/application.txt" "${application[@]}"
"$lstview" --html --output "$out/view/application.html" "${application[@]}"
pages() { echo $(( ($(wc -l <"$1") + 59) / 60 )); }
echo
echo "lstview: the data dictionary as $(pages "$out/view/dictionary.txt") pages in"\
     "demo-out/view/dictionary.txt and as one page in demo-out/view/dictionary.html; its first page:"
sed -n '1,60p' "$out/view/dictionary.txt" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' | sed 's/^/  /'
echo
echo "lstview: the application (call tree, cross-reference, error list and the command files) as"\
     "$(pages "$out/view/application.txt") pages in demo-out/view/application.txt and as one page"\
     "in demo-out/view/application.html; its first page:"
sed -n '1,60p' "$out/view/application.txt" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' | sed 's/^/  /'

echo
echo "Done: the results are in demo-out/ (the database in db/):"
echo "  view/dictionary.txt, view/dictionary.html    the data dictionary report, readable (dictdoc)"
echo "  view/application.txt, view/application.html  the application's call tree, cross-reference,"
echo "                                               error list and command files (appxref, srclist)"
echo "  SHOP.DOC, shop_app/SHOPAPP.LST, srclist/     the listings as the programs wrote them"
echo "  shop_app.html                                the whole application on one page: dictionary,"
echo "                                               listings, numbered command files, findings"
echo "  vqlint.txt, vqlint.json                      the application checked against its database"
echo "  namelist/, dirlist.txt, vqdict/              name lists, the directory listing, JSON, diagram,"
echo "                                               SQLite and the dictionary page with its diagram"

# vqdoc: the sample database and application documented as one site (a page per table, view,
# form, report and command file, relationships with their diagram, call tree, cross-reference,
# error list, findings, search, the printable listings), run from the application's directory
# as a user runs it on their own. Its index page's path is the demo's last line.
echo
echo "vqdoc: the sample database and application as one site; open its index page in a browser:"
(cd "$out/shop_app" && "$build/tools/vqdoc/vqdoc" --user BOSS --title "The shop: database and application" \
  --output "$out/site" "$out/db/SHOP" SHOP.CMD)
