#!/usr/bin/env bash
# Runs the end-to-end tests under valgrind's memcheck, following every program they start.
# Usage: scripts/memcheck.sh [TEST...]
#   TESTs are test executables of the normal build (default: those that run the programs, the
#   suites under tests/dictdoc, appxref, namelist, srclist, dirlist, vqdump and reliability).
# Builds the normal build first. A report of an invalid read or write, a use of an undefined
# value, a bad free or a definite leak, in a test or in any program it runs, fails the run; the
# reports are in build/memcheck/<test>.<pid>.<n>.log. The exit code is 0 when every test passed
# clean, 1 otherwise. The reliability suites' hang alarm is raised to an hour for these slow runs.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh && bash scripts/install-deps.sh memcheck || exit 1
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" >/dev/null || exit 1
tests=("$@")
if [[ ${#tests[@]} -eq 0 ]]; then
  for group in dictdoc appxref namelist srclist dirlist vqdump reliability; do
    for src in tests/$group/*_test.cpp; do
      [[ -e $src ]] && tests+=("$(basename "$src" .cpp)")
    done
  done
fi
# Absolute, since the tests run the programs in directories of their own; open to all, since
# some run them as an unprivileged user.
logs=$PWD/build/memcheck
rm -rf "$logs"
mkdir -p "$logs"
chmod 1777 "$logs"
# A case that cannot run under valgrind: a file size limit (ulimit -f) that valgrind does not pass
# on to the program it runs.
filter=--gtest_filter=-NamelistTest.ProgramRunAsAProcess
failed=0
for t in "${tests[@]}"; do
  start=$SECONDS
  VESPRA_TEST_HANG_SECONDS=3600 valgrind --tool=memcheck --vgdb=no --trace-children=yes --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite --show-leak-kinds=definite --track-origins=yes \
    --log-file="$logs/$t.%p.%n.log" "build/tests/$t" "$filter" >"$logs/$t.out" 2>&1
  code=$?
  # Every process's log ends with its error summary; any error in any of them counts.
  bad=$(grep -l 'ERROR SUMMARY: [1-9]' "$logs/$t".*.log 2>/dev/null)
  if [[ $code -ne 0 || -n $bad ]]; then
    echo "memcheck: $t FAILED (exit $code) $bad"
    failed=1
  else
    echo "memcheck: $t clean ($((SECONDS - start)) s, $(ls "$logs/$t".*.log | wc -l) processes)"
  fi
done
exit $failed
