#!/bin/sh
# Does what the README's "Install" says, as a user would, checks what the package installed and
# starts each installed program on a sample file until its window shows; then removes it again.
set -eu
cd "$(dirname "$0")/.."
if [ "$(id -u)" -eq 0 ]; then sudo=; else sudo=sudo; fi
deb=$(tools/package.sh | tail -n 1)

fail() { echo "check-install: $*" >&2; exit 1; }

# Built with Debian's hardening flags: lintian finds none missing, and no warning either.
lintian --display-info --fail-on error,warning "$deb" >/dev/null || fail "lintian warns about $deb"
# hardening-no-fortify-functions stays: it is lintian's guess where a program calls no libc
# function that _FORTIFY_SOURCE replaces (the Qt programs leave that to Qt), not a missing flag.
hardening=$(lintian --display-info "$deb" | grep hardening- | grep -v hardening-no-fortify-functions) \
  && fail "lintian: $hardening"
# The same commit gives the same package: packed again later, byte for byte the same.
first=$(sha256sum < "$deb")
sleep 1
rm -f "$deb"
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) cpack --config build-package/CPackConfig.cmake >/dev/null
[ "$(sha256sum < "$deb")" = "$first" ] || fail "$deb is not the same when packed again"
# The version grows with every commit: the project's version and the count of commits.
version=1.0.$(git rev-list --count HEAD)
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "the package is not version $version"
[ "$(dpkg-deb --field "$deb" Section)" = devel ] || fail "the package is not in the section devel"

$sudo apt-get install -y -q "./$deb"
trap '$sudo apt-get remove -y -q kolabrix-tools >/dev/null' EXIT
tools/install-deps.sh shared-mime-info xdg-utils libfile-mimeinfo-perl man-db xdotool >/dev/null
[ "$(dpkg-query -W -f='${Version}' kolabrix-tools)" = "$version" ] \
  || fail "the installed package is not version $version"

for desktop in /usr/share/applications/io.github.kolabrix.*.desktop; do
  desktop-file-validate "$desktop" || fail "$desktop does not validate"
done
for metainfo in /usr/share/metainfo/io.github.kolabrix.*.metainfo.xml; do
  appstreamcli validate --no-net "$metainfo" >/dev/null || fail "$metainfo does not validate"
done
errors=$($sudo update-mime-database /usr/share/mime 2>&1) || fail "update-mime-database: $errors"
[ -z "$errors" ] || fail "update-mime-database: $errors"
samples=$(mktemp -d)
cp tests/fixtures/level_maker/default.kxl "$samples/levels.kxl"
cp tests/fixtures/ball_types/simple-default.kxbt "$samples/types.kxbt"
cp tests/fixtures/check/clean/backgrounds.kxbf "$samples/backgrounds.kxbf"
for pair in levels.kxl=application/x-kolabrix-scenario types.kxbt=application/x-kolabrix-ball-types \
            backgrounds.kxbf=application/x-kolabrix-background-list; do
  type=$(xdg-mime query filetype "$samples/${pair%%=*}")
  [ "$type" = "${pair#*=}" ] || fail "${pair%%=*} is $type, not ${pair#*=}"
done
for command in kolabrix-config-editor kolabrix-level-maker kolabrix-ball-types kolabrix-check; do
  man -l "/usr/share/man/man1/$command.1.gz" >/dev/null 2>&1 || fail "the manual page of $command"
  said=$(QT_QPA_PLATFORM=offscreen "$command" --version 2>/dev/null) || fail "$command --version"
  [ "$(echo "$said" | head -n 1)" = "$command $version" ] || fail "$command --version says: $said"
  echo "$said" | grep -q '^License: MIT' || fail "$command --version names no licence"
done
# Each program its own icon, in every size.
for size in 32x32 64x64 128x128 scalable; do
  set -- /usr/share/icons/hicolor/$size/apps/io.github.kolabrix.*
  [ $# -eq 3 ] || fail "not three icons of size $size"
  [ "$(sha256sum "$@" | cut -d ' ' -f 1 | sort -u | wc -l)" -eq 3 ] || fail "icons of size $size alike"
done
grep -q '^License: Expat' /usr/share/doc/kolabrix-tools/copyright || fail "no licence in copyright"
[ -f /usr/share/kolabrix/AppletHost.java ] || fail "the applet host is not installed"
[ -f /usr/share/kolabrix/applet/java/applet/Applet.java ] || fail "the applet host's java.applet classes are not installed"

# Each kind of file opened as a file manager opens it (xdg-open), on a display of its own: the
# window must name what it opened, and hold it: a save or build from the window writes the file's
# content back (or, for a ball list, into a scenario of its own, leaving the list as it was).
display=:$(( 150 + $$ % 50 ))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; $sudo apt-get remove -y -q kolabrix-tools >/dev/null' EXIT
sleep 2
cp tests/fixtures/level_maker/balls.kxlb "$samples/balls.kxlb"
cp tests/fixtures/check/clean/sounds.kxsf "$samples/sounds.kxsf"
# A scenario and a settings file that differ from the defaults, so that a file not read shows.
sed 's/^Anon\./Check Install/' tests/fixtures/level_maker/default.kxl >"$samples/levels.kxl"
cp tests/fixtures/config_editor/settings_defaults.kxcf "$samples/default.kxcf"
printf '777' | dd of="$samples/default.kxcf" bs=1 seek=0 conv=notrunc 2>/dev/null
for sample in levels.kxl balls.kxlb types.kxbt backgrounds.kxbf sounds.kxsf; do
  cp "$samples/$sample" "$samples/$sample.orig"
done
folder=$(basename "$samples")
marker="$samples/.marker"
# open_and_press FILE TITLE KEYS: opens the file, waits for the window whose title matches TITLE
# (an extended regular expression), gives it the keyboard focus, types the keys (through XTEST:
# there is no window manager to activate it, and Qt ignores keys sent to a window) and gives the
# window time to write. Each program starts with a recovery folder of its own, so that the one
# stopped before it offers it no work to recover.
open_and_press() {
  touch "$marker"
  sleep 1
  state=$(mktemp -d)
  (cd "$samples" && DISPLAY=$display XDG_STATE_HOME=$state xdg-open "$samples/$1") >/dev/null 2>&1 &
  window=$(DISPLAY=$display timeout 60 xdotool search --sync --onlyvisible --name "^$2" | head -n 1)
  [ -n "$window" ] || fail "$1 showed no window titled $2"
  DISPLAY=$display xdotool windowfocus --sync "$window"
  DISPLAY=$display xdotool key --clearmodifiers "$3"
  sleep 3
  program=$(DISPLAY=$display xdotool getwindowpid "$window")
  kill "$program" 2>/dev/null || true
  sleep 1
  rm -rf "$state"
}
written() { [ -n "$(find "$samples/$1" -newer "$marker" 2>/dev/null)" ]; }

open_and_press levels.kxl "levels.kxl - Kolabrix Level Maker" ctrl+s
written levels.kxl && cmp -s "$samples/levels.kxl" "$samples/levels.kxl.orig" \
  || fail "the level maker did not build levels.kxl back as it read it"
open_and_press balls.kxlb "kolabrix.kxl[*]? - Kolabrix Level Maker" ctrl+s
cmp -s "$samples/balls.kxlb" "$samples/balls.kxlb.orig" || fail "the level maker wrote over balls.kxlb"
grep -q "^B 50,50,4,-10,1,0" "$samples/kolabrix.kxl" \
  || fail "the level maker did not import balls.kxlb into kolabrix.kxl"
open_and_press types.kxbt "types.kxbt - Kolabrix Ball Types" ctrl+s
written types.kxbt && cmp -s "$samples/types.kxbt" "$samples/types.kxbt.orig" \
  || fail "the ball type editor did not save types.kxbt back as it read it"
# Build HTML (Alt+H) with the folder's settings: the width saved in default.kxcf.
open_and_press default.kxcf "$folder[*]? - Kolabrix - Config Editor" alt+h
grep -q "width=777" "$samples/Kolabrix.html" \
  || fail "the config editor did not build its page from default.kxcf"
# Each list on its page, written back by its page's build button.
open_and_press backgrounds.kxbf "$folder[*]? - Kolabrix - Config Editor" alt+g
written backgrounds.kxbf && cmp -s "$samples/backgrounds.kxbf" "$samples/backgrounds.kxbf.orig" \
  || fail "the config editor did not write backgrounds.kxbf back as it read it"
open_and_press sounds.kxsf "$folder[*]? - Kolabrix - Config Editor" alt+o
written sounds.kxsf && cmp -s "$samples/sounds.kxsf" "$samples/sounds.kxsf.orig" \
  || fail "the config editor did not write sounds.kxsf back as it read it"
echo "check-install: the package installs, and its programs open and write back each kind of file"
