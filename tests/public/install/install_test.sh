#!/usr/bin/env bash
# tests/public/install/install_test.sh: installs dblib (component dblib) into a temporary prefix
# and builds programs in C (the manual page's example) and C++ (consumer.cpp) against the
# installed files alone: with pkg-config and with the CMake package, each static and shared. Every
# program reads the sample database and must print the same rows.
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
for f in "$prefix/include/dblib/dblib.h" "$prefix/include/dblib/rules_layout.h" \
         "$libdir/libdblib.a" "$libdir/libdblib.so.1" \
         "$libdir/cmake/dblib/dblibConfig.cmake" "$prefix/share/man/man3/dblib.3"; do
  [[ -e $f ]] || fail "not installed: $f"
done
[[ -z $(find "$prefix" -name 'libplatform*') ]] || fail "a second library was installed"

# The manual page renders, and its example is the C program.
if command -v man >/dev/null; then
  MANWIDTH=80 man -P cat -l "$prefix/share/man/man3/dblib.3" 2>&1 | grep -q "Vqopendb" ||
    fail "man -l does not show dblib(3)"
fi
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

# pkg-config: shared by default; static with --static and the archive named.
export PKG_CONFIG_PATH=$libdir/pkgconfig
read -r -a cflags <<< "$(pkg-config --cflags dblib)"
read -r -a shared <<< "$(pkg-config --libs dblib)"
read -r -a static <<< "$(pkg-config --static --libs dblib | sed 's/-ldblib/-l:libdblib.a/')"
read -r -a flags <<< "$extra"
"$cc" "${flags[@]}" "${cflags[@]}" -o "$tmp/pc_c_shared" "$tmp/example.c" "${shared[@]}" -Wl,-rpath,"$libdir"
"$cc" "${flags[@]}" "${cflags[@]}" -o "$tmp/pc_c_static" "$tmp/example.c" "${static[@]}"
"$cxx" "${flags[@]}" "${cflags[@]}" -o "$tmp/pc_cxx_shared" "$here/consumer.cpp" "${shared[@]}" -Wl,-rpath,"$libdir"
"$cxx" "${flags[@]}" "${cflags[@]}" -o "$tmp/pc_cxx_static" "$here/consumer.cpp" "${static[@]}"
for p in pc_c_shared pc_c_static pc_cxx_shared pc_cxx_static; do check "$tmp/$p"; done

# CMake: find_package(dblib) in a project of its own.
cmake -S "$here" -B "$tmp/cmake" -DCMAKE_PREFIX_PATH="$prefix" -DEXAMPLE_C="$tmp/example.c" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_FLAGS="$extra" \
  -DCMAKE_CXX_FLAGS="$extra" -DCMAKE_EXE_LINKER_FLAGS="$extra" >/dev/null
cmake --build "$tmp/cmake" -j 4 >/dev/null
for p in c_static c_shared cxx_static cxx_shared; do check "$tmp/cmake/$p"; done
echo "install test: 8 programs built against the installed dblib print the sample's rows"
