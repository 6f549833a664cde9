#!/bin/sh
# Does what the README's "Install" says, as a user would, checks what the package installed and
# starts each installed program on a sample file until its window shows; then removes it again.
set -eu
cd "$(dirname "$0")/.."
if [ "$(id -u)" -eq 0 ]; then sudo=; else sudo=sudo; fi
deb=$(tools/package.sh | tail -n 1)
$sudo apt-get install -y -q "./$deb"
trap '$sudo apt-get remove -y -q kolabrix-tools >/dev/null' EXIT
tools/install-deps.sh shared-mime-info xdg-utils libfile-mimeinfo-perl man-db xdotool >/dev/null

fail() { echo "check-install: $*" >&2; exit 1; }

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
  QT_QPA_PLATFORM=offscreen "$command" --version >/dev/null 2>&1 || fail "$command --version"
done
[ -f /usr/share/kolabrix/AppletHost.java ] || fail "the applet host is not installed"
[ -f /usr/share/kolabrix/applet/java/applet/Applet.java ] || fail "the applet host's java.applet classes are not installed"

# Each program on its sample, on a display of its own, until its main window shows.
display=:$(( 150 + $$ % 50 ))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; $sudo apt-get remove -y -q kolabrix-tools >/dev/null' EXIT
sleep 2
for run in "kolabrix-config-editor $samples=Kolabrix - Config Editor" \
           "kolabrix-level-maker $samples/levels.kxl=Kolabrix Level Maker" \
           "kolabrix-ball-types $samples/types.kxbt=Kolabrix Ball Types"; do
  command=${run%%=*} title=${run#*=}
  # shellcheck disable=SC2086
  (cd "$samples" && DISPLAY=$display exec $command) >/dev/null 2>&1 &
  program=$!
  DISPLAY=$display timeout 60 xdotool search --sync --onlyvisible --name "^$title" >/dev/null \
    || { kill $program 2>/dev/null; fail "$command showed no window titled $title"; }
  kill $program
  wait $program 2>/dev/null || true
done
echo "check-install: the package installs, and its programs start"
