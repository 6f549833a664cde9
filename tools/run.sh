#!/bin/sh
# Installs what is missing, builds, and starts one of the programs (the config editor unless
# another is named): tools/run.sh [config-editor|level-maker|ball-types]
# The program starts in the folder the command was run from, which is where it then reads and
# writes its files; the build stays in build/ of the checkout.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-config-editor}
case "$program" in
  config-editor) folder=config_editor ;;
  level-maker) folder=level_maker ;;
  ball-types) folder=ball_types ;;
  *) echo "unknown program: $program" >&2; exit 2 ;;
esac
"$source_dir/tools/install-deps.sh"
cmake -S "$source_dir" -B "$source_dir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$source_dir/build" -j"$(nproc)" --target "$program"
exec "$source_dir/build/$folder/$program"
