#!/bin/sh
# Installs what is missing, builds, and starts one of the programs (the config editor unless
# another is named): tools/run.sh [config-editor|level-maker|ball-types]
set -eu
cd "$(dirname "$0")/.."
program=${1:-config-editor}
case "$program" in
  config-editor) folder=config_editor ;;
  level-maker) folder=level_maker ;;
  ball-types) folder=ball_types ;;
  *) echo "unknown program: $program" >&2; exit 2 ;;
esac
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target "$program"
exec "build/$folder/$program"
