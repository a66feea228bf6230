#!/usr/bin/env bash
# tests/public/install/programs_test.sh: the whole tool set installed into a temporary prefix.
# Every program is installed with its manual page, and the message files into the data
# directory, all under the prefix; each program then runs from the prefix, in a directory that holds no message file,
# on the sample database and application (so the installed message files are found from the
# prefix, wherever it is), and `man -l` shows every page with its synopsis and exit statuses.
# Usage: programs_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
tmp=$(mktemp -d /tmp/vespra-install-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { if [[ -x $bin/vqdoc ]]; then
  # vqdoc runs the installed programs beside it, with the installed message files and search library.
  run 0 vqdoc --user BOSS --output "$work/site" SHOP SHOP.CMD
  grep -q 'href="tables/customer.html"' "$work/site/tables.html" || fail "vqdoc wrote no page for CUSTOMER"
  [[ -s $work/site/assets/lunr.min.js && -s $work/site/listings/dictionary.txt ]] ||
    fail "vqdoc's site has no search library or no dictionary listing"
fi
echo "install programs test: $*" >&2; exit 1; }

# DESTDIR keeps every file inside $tmp, also one with an absolute destination; the prefix is
# then the only directory there, or an install under another prefix would miss files.
DESTDIR=$tmp/root cmake --install "$build" --prefix /opt/vespra >/dev/null
[[ $(ls "$tmp/root") == opt && $(ls "$tmp/root/opt") == vespra ]] ||
  fail "files installed outside the prefix: $(cd "$tmp/root" && find . -maxdepth 3 | head)"
prefix=$tmp/root/opt/vespra
bin=$prefix/bin man1=$prefix/share/man/man1 data=$prefix/share/vespra

for p in dictdoc appxref namelist srclist dirlist vqbuild vqdump lstview; do
  [[ -x $bin/$p ]] || fail "not installed: bin/$p"
done
for m in dict.msg ky_call.msg ky_flbld.msg ky_dir.msg; do
  [[ -f $data/$m ]] || fail "not installed: share/vespra/$m"
done

# Every installed program has its page, and every page shows its name, synopsis and statuses
# (scripts/install-deps.sh installs man).
command -v man >/dev/null || fail "man is not installed"
for exe in "$bin"/*; do
  p=$(basename "$exe")
  page=$man1/$p.1
  [[ -f $page ]] || fail "no manual page for $p"
  shown=$(MANWIDTH=80 man -P cat -l "$page" 2>&1) || fail "man -l $p.1 failed: $shown"
  for section in NAME SYNOPSIS "EXIT STATUS"; do
    grep -q "^$section" <<<"$shown" || fail "$p(1) has no $section section"
  done
  grep -q "^ *$p " <<<"$shown" || fail "$p(1) does not name $p"
done

# Each program from the prefix, in a work directory without message files.
run() {  # expected-status program args...: runs bin/program in $work
  local want=$1 got=0; shift
  (cd "$work" && "$bin/$@") >"$tmp/out" 2>&1 || got=$?
  [[ $got == "$want" ]] || fail "$1 ended with $got, not $want: $(head -c 600 "$tmp/out")"
}
work=$tmp/work
mkdir -p "$work"
run 0 vqbuild "$src/samples/shop.vqd" "$work/SHOP"
run 0 vqdump "$work/SHOP" --user BOSS --table CUSTOMER
grep -q "Smith & Co" "$tmp/out" || fail "vqdump shows no customer"
run 0 dictdoc SHOP SHOP.DOC 0 BOSS
grep -q "DATA DICTIONARY" "$work/SHOP.DOC" || fail "dictdoc wrote no titles (dict.msg not found?)"
run 0 namelist SHOP FORMS BOSS
grep -q "CUSTFORM" "$work/KY_FLBLD.LST" || fail "namelist listed no form"
run 0 srclist "$src/samples/shop_app/SHOP.CMD" SHOP.LST 1
run 0 dirlist "$src/samples/shop_app/*.*" DIR.TXT
grep -q "SHOP" "$work/DIR.TXT" || fail "dirlist listed nothing"
run 0 lstview --html -o SHOP.html SHOP.DOC SHOP.LST
grep -q "<html" "$work/SHOP.html" || fail "lstview wrote no HTML page"
# The sample application holds a missing command file and a missing procedure on purpose.
cp "$src"/samples/shop_app/* "$work/"
run 2 appxref 80 1 1 APP.LST "" SHOP.CMD
grep -q "SHOP.CMD" "$work/APP.LST" || fail "appxref wrote no call tree"
if [[ -x $bin/vqdict ]]; then
  run 0 vqdict json SHOP BOSS
  grep -q '"CUSTOMER"' "$tmp/out" || fail "vqdict shows no CUSTOMER"
fi
if [[ -x $bin/vqdoc ]]; then
  # vqdoc runs the installed programs beside it, with the installed message files and search library.
  run 0 vqdoc --user BOSS --output "$work/site" SHOP SHOP.CMD
  grep -q 'href="tables/customer.html"' "$work/site/tables.html" || fail "vqdoc wrote no page for CUSTOMER"
  [[ -s $work/site/assets/lunr.min.js && -s $work/site/listings/dictionary.txt ]] ||
    fail "vqdoc's site has no search library or no dictionary listing"
fi
echo "install programs test: $(ls "$bin" | wc -l) programs installed, documented and run from the prefix"
