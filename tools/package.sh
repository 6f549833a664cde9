#!/bin/sh
# Builds the Debian package of the four commands into build/package/ and checks it with lintian.
# Install it with: sudo apt-get install ./build/package/kolabrix-tools_*.deb
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh dpkg-dev lintian
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
rm -f build/package/*.deb
cpack --config build/CPackConfig.cmake
deb=$(ls build/package/*.deb)
# An error fails the build; what lintian reports beside is explained in the README.
lintian --fail-on error "$deb"
echo "$deb"
