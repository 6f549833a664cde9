#!/bin/sh
# Runs a program under a private X server and saves a PNG of its main window.
#   tools/screenshot.sh <program> <window title> <output.png> [xdotool commands run first...]
# SHOT_TITLE names another window to capture instead ("root": the whole screen).
# SHOT_SCREEN sets the screen's size (1280x1024); with SHOT_WM=openbox a window manager frames
# and places the windows, and the capture takes the frame along.
# Needs Debian's xvfb, xdotool and imagemagick (and openbox for SHOT_WM).
set -eu
program=$1 title=$2 output=$3
shift 3
display=:$(( 90 + $$ % 100 ))
Xvfb "$display" -screen 0 "${SHOT_SCREEN:-1280x1024}x24" -nolisten tcp -ac >/dev/null 2>&1 &
server=$!
program_pid= wm_pid= wm_home=
trap 'kill $program_pid $wm_pid "$server" 2>/dev/null; [ -z "$wm_home" ] || rm -rf "$wm_home"' EXIT
export DISPLAY="$display"
sleep 1
if [ -n "${SHOT_WM:-}" ]; then
  # The window manager keeps its session files in a home of its own.
  wm_home=$(mktemp -d)
  HOME=$wm_home XDG_CONFIG_HOME=$wm_home XDG_CACHE_HOME=$wm_home "$SHOT_WM" --sm-disable \
    >/dev/null 2>&1 &
  wm_pid=$!
  sleep 1
fi
"$program" >/dev/null 2>&1 &
program_pid=$!
window=
for _ in $(seq 50); do
  window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "no window titled '$title'" >&2; exit 1; }
sleep 0.5
# Steps may name the main window as $WINDOW, e.g. "mousemove --window \$WINDOW 505 140 click 1".
WINDOW=$window
for step in "$@"; do
  eval "xdotool $step"
  sleep 0.5
done
target=$window
if [ "${SHOT_TITLE:-}" = root ]; then
  target=root
elif [ -n "${SHOT_TITLE:-}" ]; then
  target=$(xdotool search --onlyvisible --name "^$SHOT_TITLE\$" | head -n 1)
fi
import ${SHOT_WM:+-frame} -window "$target" "$output"
