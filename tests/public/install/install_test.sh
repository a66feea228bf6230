#!/usr/bin/env bash
# tests/public/install/install_test.sh: installs dblib (component dblib) into a temporary prefix
# and builds programs in C (the manual page's example) and C++ (consumer.cpp) against the
# installed files alone: with pkg-config (dblib shared, dblib-static static, the README's recipes)
# and with the CMake package, each static and shared. Every program reads the sample database and
# must print the same rows; a static one must need no libdblib.so. The installed header declares
# exactly the calls the shared library exports, and `man CALL` finds a page for each of them;
# dblib(3) and dblib-where(7) show with `man -l`.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR C_COMPILER CXX_COMPILER [EXTRA_FLAGS]
#   EXTRA_FLAGS: compile and link flags the library was built with (the sanitizers).
set -euo pipefail
build=$1 src=$2 cc=$3 cxx=$4 extra=${5:-}
here=$src/tests/public/install
tmp=$(mktemp -d /tmp/dblib-install-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" --component dblib >/dev/null
pc=$(find "$prefix" -name dblib.pc)
[[ -n $pc ]] || fail "no dblib.pc installed"
libdir=$(dirname "$(dirname "$pc")")
man=$prefix/share/man
for f in "$prefix/include/dblib/dblib.h" "$prefix/include/dblib/rules_layout.h" \
         "$libdir/libdblib.a" "$libdir/libdblib.so.1" \
         "$libdir/cmake/dblib/dblibConfig.cmake" "$libdir/pkgconfig/dblib-static.pc" \
         "$man/man3/dblib.3" "$man/man7/dblib-where.7"; do
  [[ -e $f ]] || fail "not installed: $f"
done
[[ -z $(find "$prefix" -name 'libplatform*') ]] || fail "a second library was installed"

# The calls: those the header declares, those the shared library exports and those with a page
# in man3 are the same list.
declared=$(grep -oE '^[A-Za-z].*[ *](Vq[a-z]+|read_stored_option)\(' "$prefix/include/dblib/dblib.h" |
           grep -oE '(Vq[a-z]+|read_stored_option)\($' | tr -d '(' | sort)
exported=$(nm -D --defined-only "$libdir/libdblib.so.1" | awk '$2 == "T" { sub(/@.*/, "", $3); print $3 }' | sort)
paged=$(ls "$man/man3" | grep -v '^dblib\.3$' | sed 's/\.3$//' | sort)
[[ $(wc -l <<<"$declared") -ge 27 ]] || fail "the header's calls were not found: $declared"
[[ $declared == "$exported" ]] || fail "header and library differ: $(diff <(echo "$declared") <(echo "$exported"))"
[[ $declared == "$paged" ]] || fail "header and man3 pages differ: $(diff <(echo "$declared") <(echo "$paged"))"

# The manual pages render; `man CALL` finds dblib(3) for every call; the page's example is the
# C program.
command -v man >/dev/null || fail "man is not installed"
MANWIDTH=80 man -P cat -l "$man/man3/dblib.3" 2>&1 | grep -q "Vqopendb" || fail "man -l does not show dblib(3)"
shown=$(MANWIDTH=80 man -P cat -l "$man/man7/dblib-where.7" 2>&1)
for word in SOUNDS-LIKE "COUNT and LIMIT" "IN lists and sub-selects" "STATUS CODES" "-> status 337"; do
  grep -qF -- "$word" <<<"$shown" || fail "man -l dblib-where.7 does not show $word"
done
for call in $declared dblib-where; do
  page=$(MANPATH=$man man -w "$call" 2>&1) || fail "man finds no page for $call: $page"
  MANPATH=$man MANWIDTH=80 man -P cat "$call" 2>/dev/null | grep -q "^NAME" || fail "man $call shows nothing"
done
sed -n '/^\.SH EXAMPLE/,/^\.fi/p' "$prefix/share/man/man3/dblib.3" | sed '1,2d;$d' |
  sed -e 's/\\e/\\/g' -e 's/\\-/-/g' > "$tmp/example.c"
grep -q "main" "$tmp/example.c" || fail "the manual page has no example"

# The sample database, and the rows every program must print.
"$build/tools/vqbuild/vqbuild" "$src/samples/shop.vqd" "$tmp/SHOP" >/dev/null
cat > "$tmp/expected.txt" <<'ROWS'
100 | Smith & Co | Springfield | 01/02/88 | $1,500.00 | Pays on time; prefers invoices by post.
102 | Brown Hardware | Springfield | 11/30/91 | $0.00 | Asked for a catalogue.
ROWS
check() {  # program: runs it; a name with "static" must not need libdblib.so, a "shared" one must
  local out needs
  needs=$(readelf -d "$1" | grep -c 'libdblib\.so' || true)
  case $1 in
    *static) [[ $needs == 0 ]] || fail "$(basename "$1") needs libdblib.so" ;;
    *shared) [[ $needs == 1 ]] || fail "$(basename "$1") does not use libdblib.so" ;;
  esac
  out=$("$1" "$tmp/SHOP") || fail "$(basename "$1") failed: $out"
  [[ $out == "$(cat "$tmp/expected.txt")" ]] || fail "$(basename "$1") printed: $out"
}

# pkg-config, as the README gives it: dblib links the shared library, found at run time through
# the directory recorded with -rpath; dblib-static links the archive.
export PKG_CONFIG_PATH=$libdir/pkgconfig
read -r -a cflags <<< "$(pkg-config --cflags dblib)"
read -r -a shared <<< "$(pkg-config --libs dblib) -Wl,-rpath,$(pkg-config --variable=libdir dblib)"
read -r -a static <<< "$(pkg-config --cflags --libs dblib-static)"
read -r -a flags <<< "$extra"
"$cc" "${flags[@]}" "${cflags[@]}" -o "$tmp/pc_c_shared" "$tmp/example.c" "${shared[@]}"
"$cc" "${flags[@]}" -o "$tmp/pc_c_static" "$tmp/example.c" "${static[@]}"
"$cxx" "${flags[@]}" "${cflags[@]}" -o "$tmp/pc_cxx_shared" "$here/consumer.cpp" "${shared[@]}"
"$cxx" "${flags[@]}" -o "$tmp/pc_cxx_static" "$here/consumer.cpp" "${static[@]}"
for p in pc_c_shared pc_c_static pc_cxx_shared pc_cxx_static; do check "$tmp/$p"; done
# Without the recorded directory the program finds libdblib.so.1 through LD_LIBRARY_PATH.
"$cc" "${flags[@]}" "${cflags[@]}" -o "$tmp/pc_c_norpath_shared" "$tmp/example.c" $(pkg-config --libs dblib)
LD_LIBRARY_PATH=$libdir check "$tmp/pc_c_norpath_shared"
# pkg-config --static alone is no static link while the shared library lies beside the archive.
"$cc" "${flags[@]}" "${cflags[@]}" -o "$tmp/pc_c_flag_shared" "$tmp/example.c" \
  $(pkg-config --static --libs dblib) -Wl,-rpath,"$libdir"
check "$tmp/pc_c_flag_shared"

# CMake: find_package(dblib) in a project of its own.
cmake -S "$here" -B "$tmp/cmake" -DCMAKE_PREFIX_PATH="$prefix" -DEXAMPLE_C="$tmp/example.c" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_FLAGS="$extra" \
  -DCMAKE_CXX_FLAGS="$extra" -DCMAKE_EXE_LINKER_FLAGS="$extra" >/dev/null
cmake --build "$tmp/cmake" -j 4 >/dev/null
for p in c_static c_shared cxx_static cxx_shared; do check "$tmp/cmake/$p"; done
echo "install test: 10 programs built against the installed dblib print the sample's rows; $(wc -w <<<"$declared") calls declared, exported and paged"
