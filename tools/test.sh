#!/bin/sh
# Installs what is missing, builds everything and runs every test.
# With SANITIZE=1 it builds into build-sanitize with AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
if [ "${SANITIZE:-0}" = 1 ]; then
  dir=build-sanitize
  set -- -DKOLABRIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  dir=build
  set -- -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake -S . -B "$dir" "$@"
cmake --build "$dir" -j"$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
