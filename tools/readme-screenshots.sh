#!/bin/sh
# Re-makes the README's screenshots of the three main windows from a build in build/:
#   tools/readme-screenshots.sh
set -eu
cd "$(dirname "$0")/.."
mkdir -p docs/screenshots
shoot() {
  if [ -x "build/$2/$1" ]; then
    tools/screenshot.sh "build/$2/$1" "$3" "docs/screenshots/$1.png"
    echo "docs/screenshots/$1.png"
  else
    echo "build/$2/$1 is not built; skipped" >&2
  fi
}
shoot config-editor config_editor "Kolabrix - Config Editor"
shoot level-maker level_maker "Kolabrix Level Maker"
shoot ball-types ball_types "Kolabrix Ball Types"
