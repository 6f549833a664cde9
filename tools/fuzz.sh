#!/bin/sh
# Builds the libFuzzer targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for FUZZ_SECONDS (30 by default) from its seed corpus in tests/fuzz/corpus/<target>.
# A crash, a sanitizer report or a broken property fails the run; the input is kept in
# build-fuzz/artifacts.
set -eu
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
missing=
for package in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing="$missing $package"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=; else sudo=sudo; fi
  $sudo apt-get update -q
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
fi
tools/install-deps.sh
CXX=clang++ cmake -S . -B build-fuzz -DKOLABRIX_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j"$(nproc)" --target fuzz_targets
mkdir -p build-fuzz/artifacts
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for seeds in tests/fuzz/corpus/*/; do
  name=$(basename "$seeds")
  work=$(mktemp -d)
  echo "== fuzz_$name for ${seconds}s"
  if build-fuzz/tests/fuzz/fuzz_"$name" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 \
       -artifact_prefix=build-fuzz/artifacts/"$name"- "$work" "$seeds" 2>build-fuzz/fuzz_"$name".log; then
    grep -E '^Done [0-9]+ runs' build-fuzz/fuzz_"$name".log || tail -n 3 build-fuzz/fuzz_"$name".log
  else
    status=1
    tail -n 40 build-fuzz/fuzz_"$name".log
  fi
  rm -rf "$work"
done
exit $status
