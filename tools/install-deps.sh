#!/bin/sh
# Installs the Debian 12 packages the build, the programs and the tests need, when missing, and
# the further packages named as arguments.
set -eu
packages="cmake g++ make qt6-base-dev qt6-base-dev-tools libgl-dev libbenchmark-dev
  desktop-file-utils appstream xvfb xauth openbox xdotool x11-utils openjdk-17-jdk $*"
missing=
for package in $packages; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing="$missing $package"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=; else sudo=sudo; fi
$sudo apt-get update -q
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
