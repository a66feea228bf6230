#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# With the argument fuzz: also clang with libFuzzer and the sanitizer runtimes (scripts/fuzz.sh);
# with memcheck: valgrind (scripts/memcheck.sh).
set -euo pipefail
need=()
if [[ ${1:-} == fuzz ]]; then
  command -v clang++ >/dev/null || need+=(clang)
  compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null || need+=(libclang-rt-dev)
fi
[[ ${1:-} == memcheck ]] && { command -v valgrind >/dev/null || need+=(valgrind); }
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
[[ -e /usr/include/gtest/gtest.h ]] || need+=(libgtest-dev)
[[ -e /usr/include/sqlite3.h ]] || need+=(libsqlite3-dev)
[[ -e /usr/include/benchmark/benchmark.h ]] || need+=(libbenchmark-dev)
command -v pkg-config >/dev/null || need+=(pkg-config)   # the dblib install test
command -v man >/dev/null || need+=(man-db)   # the install tests show every manual page
# The browser check of lstview's HTML pages drives headless Chromium over its DevTools pipe.
command -v chromium >/dev/null || need+=(chromium)
# vqdict and vqlint write JSON with nlohmann's JSON library; vqdict turns its diagrams into SVG
# with Graphviz.
[[ -e /usr/include/nlohmann/json.hpp ]] || need+=(nlohmann-json3-dev)
command -v dot >/dev/null || need+=(graphviz)
# appxref's parser is made by Bison from its grammar.
command -v bison >/dev/null || need+=(bison)
# vqbuild's interruption tests deliver signals at chosen system calls with strace; the benchmarks
# count system calls with it and compare vqbuild's import with the sqlite3 shell's.
command -v strace >/dev/null || need+=(strace)
command -v sqlite3 >/dev/null || need+=(sqlite3)
# vqdoc copies Debian's lunr.js into every site for its search box; its browser test drives
# Chromium through chromedriver with Debian's Selenium, checks every page with tidy and the
# Markdown with cmark-gfm, and runs axe-core (from the npm registry, below) in the browser.
[[ -e /usr/share/javascript/lunr/lunr.min.js ]] || need+=(libjs-lunr)
command -v chromedriver >/dev/null || need+=(chromium-driver)
/usr/bin/python3 -c 'import selenium' 2>/dev/null || need+=(python3-selenium)
command -v tidy >/dev/null || need+=(tidy)
command -v cmark-gfm >/dev/null || need+=(cmark-gfm)
command -v npm >/dev/null || need+=(npm)
if (( ${#need[@]} )); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "missing packages: ${need[*]} (install them as root)" >&2
    exit 1
  fi
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${need[@]}"
fi
# axe-core goes into a cache outside the checkout, where vqdoc's browser test looks for it.
axe_cache=${XDG_CACHE_HOME:-$HOME/.cache}/vespra/npm
if [[ ! -e $axe_cache/node_modules/axe-core/axe.min.js ]]; then
  mkdir -p "$axe_cache"
  npm install --prefix "$axe_cache" --no-save --no-audit --no-fund --loglevel=error axe-core@4 >/dev/null
fi
