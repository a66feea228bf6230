#!/usr/bin/env bash
# tests/demo/demo_test.sh: the README's first command, on the tool set this build made: the demo
# runs to its end, writes every listing, and its renderings are readable pages (the page number in
# every heading, no layout code or other control byte left) and HTML pages with a heading.
# Usage: demo_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
tmp=$(mktemp -d /tmp/vespra-demo-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "demo test: $*" >&2; exit 1; }

out=$tmp/demo-out
bash "$src/scripts/demo.sh" --built "$build" "$out" >"$tmp/shown.txt" 2>&1 ||
  fail "the demo failed: $(tail -n 20 "$tmp/shown.txt")"
grep -q "^Done: the results are in $out/" "$tmp/shown.txt" || fail "the demo did not say where its results are"
# One line a step: no compiler output, no dump of the database, no raw escaped bytes.
(( $(wc -l <"$tmp/shown.txt") < 200 )) || fail "the demo printed $(wc -l <"$tmp/shown.txt") lines"
! grep -q '\\x[0-9a-f][0-9a-f]' "$tmp/shown.txt" || fail "the demo printed escaped bytes"
[[ -s $out/demo.log && -s $out/vqdump.txt ]] || fail "no demo.log or vqdump.txt"
# It ends with the path of the sample's site's index page.
[[ $(tail -n 1 "$tmp/shown.txt") == "$out/site/index.html" ]] ||
  fail "the demo does not end with the site's index page: $(tail -n 1 "$tmp/shown.txt")"
grep -q 'href="tables/customer.html"' "$out/site/index.html" "$out/site/tables.html" ||
  fail "the sample's site has no page for CUSTOMER"

for f in SHOP.DOC shop_app/SHOPAPP.LST srclist/SHOP.LST dirlist.txt namelist/forms/KY_FLBLD.LST shop_app.html \
         view/dictionary.txt view/dictionary.html view/application.txt view/application.html; do
  [[ -s $out/$f ]] || fail "no $f"
done
for f in dictionary application; do
  text=$out/view/$f.txt
  ! LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$text" || fail "$f.txt holds control bytes"
  grep -q '%d' "$text" && fail "$f.txt still holds the page placeholder"
  # Pages of 60 lines, each begun with its heading's title line (the last one is not filled).
  awk 'NR % 60 == 1 && $0 == "" { bad = 1 } END { exit bad }' "$text" ||
    fail "$f.txt is not made of 60-line pages"
  grep -q '<h2' "$out/view/$f.html" || fail "$f.html has no section headings"
done
grep -Eq 'PAGE +: 2$' "$out/view/dictionary.txt" || fail "the dictionary has no page 2"
grep -q 'Call tree' "$out/view/application.txt" || fail "the application rendering has no call tree"
echo "demo test: the demo ran; $(grep -Ec 'PAGE +: [0-9]+$' "$out/view/dictionary.txt") dictionary pages"
