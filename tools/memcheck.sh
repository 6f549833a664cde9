#!/bin/sh
# Runs every test executable of build/ under valgrind's memcheck: any invalid read or write, use
# of an uninitialised value or bad free fails the run. Leaks are LeakSanitizer's job (SANITIZE=1
# tools/test.sh). Reports from Qt and the system are suppressed in tests/valgrind.supp.
set -eu
cd "$(dirname "$0")/.."
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
[ -d build/tests ] || tools/test.sh
export QT_QPA_PLATFORM=offscreen
# The code that QRegularExpression compiles at run time reads past what it was given, on purpose
# and safely; memcheck cannot tell and reports it. Qt then matches without compiling.
export QT_ENABLE_REGEXP_JIT=0
export KOLABRIX_FIXTURES="$PWD/tests/fixtures"
status=0
# Runs one test under memcheck into the log; memcheck's own findings exit with 99.
check() {
  valgrind --error-exitcode=99 --leak-check=no --suppressions=tests/valgrind.supp \
    --gen-suppressions=all "$1" >"$2" 2>&1
}
for test in $(find build/tests -maxdepth 3 -type f -perm -u+x -name 'test_*' | sort); do
  log=$(mktemp)
  result=0
  check "$test" "$log" || result=$?
  # Memcheck runs a program tens of times slower: a test whose own checks of timing fail
  # there, with no memory error found, gets one more run before it counts.
  if [ "$result" -ne 0 ] && [ "$result" -ne 99 ]; then
    echo "failed its own checks under memcheck, run again: $test"
    grep -E '^(FAIL!|   Loc:)' "$log" | head -n 20
    result=0
    check "$test" "$log" || result=$?
  fi
  if [ "$result" -eq 0 ]; then
    echo "clean: $test"
  else
    echo "FAILED under memcheck: $test"
    grep -E '^==[0-9]+==' "$log" | head -n 60
    grep -E '^(FAIL!|   Loc:)' "$log" | head -n 20
    tail -n 20 "$log"
    status=1
  fi
  rm -f "$log"
done
exit $status
