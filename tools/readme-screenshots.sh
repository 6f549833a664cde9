#!/bin/sh
# Re-makes the README's screenshots of the three main windows, and of every window on a 1280 x 800
# screen at a desktop of 144 dpi under openbox, from a build in build/:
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

# Qt scales everything by 1.5 at 144 dpi: the screen is 853 x 533 of its pixels. The first
# argument names the window to capture, the steps after the file open it from the main window.
large() {
  shot=$1 program=$2 dir=$3 title=$4 file=docs/screenshots/$5
  shift 5
  if [ -x "build/$dir/$program" ]; then
    QT_FONT_DPI=144 KOLABRIX_NO_RECOVERY=1 SHOT_SCREEN=1280x800 SHOT_WM=openbox SHOT_TITLE="$shot" \
      tools/screenshot.sh "build/$dir/$program" "$title" "$file" "$@"
    convert "$file" -strip -colors 256 "$file"
    echo "$file"
  else
    echo "build/$dir/$program is not built; skipped" >&2
  fi
}
config="config-editor config_editor"
levels="level-maker level_maker"
types="ball-types ball_types"
# shellcheck disable=SC2016,SC2086
{
  large "Kolabrix - Config Editor" $config "Kolabrix - Config Editor" config-editor-144dpi.png
  large "Kolabrix - Advanced Settings" $config "Kolabrix - Config Editor" \
    advanced-settings-144dpi.png 'windowactivate --sync $WINDOW key alt+d'
  large "About Moro Software" $config "Kolabrix - Config Editor" about-144dpi.png \
    'windowactivate --sync $WINDOW key alt+a'
  large "Kolabrix Level Maker" $levels "Kolabrix Level Maker" level-maker-144dpi.png
  large "Add Level" $levels "Kolabrix Level Maker" add-level-144dpi.png \
    'windowactivate --sync $WINDOW key alt+l'
  large "Add Ball" $levels "Kolabrix Level Maker" add-ball-144dpi.png \
    'windowactivate --sync $WINDOW key alt+b'
  large root $levels "Kolabrix Level Maker" level-preview-144dpi.png \
    'windowactivate --sync $WINDOW key ctrl+p'
  large "Kolabrix Ball Types" $types "Kolabrix Ball Types" ball-types-144dpi.png
  large "Add Ball Type" $types "Kolabrix Ball Types" add-ball-type-144dpi.png \
    'windowactivate --sync $WINDOW key alt+a'
}
