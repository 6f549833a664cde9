#!/bin/sh
# Builds the Debian package of the four commands into build-package/package/ and checks it with
# lintian. Install it with: sudo apt-get install ./build-package/package/kolabrix-tools_*.deb
# A build of its own: Debian's hardening flags (dpkg-buildflags), no tests and no benchmarks,
# and file times from the last commit (SOURCE_DATE_EPOCH), so that the same commit gives the same
# package. The version is the project's and the number of commits, counted as it configures.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh dpkg-dev lintian
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH=
fi
[ -n "$SOURCE_DATE_EPOCH" ] && export SOURCE_DATE_EPOCH
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
build=build-package
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKOLABRIX_BUILD_TESTS=OFF -DKOLABRIX_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_SHARED_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/package/*.deb
cpack --config "$build"/CPackConfig.cmake >/dev/null
deb=$(ls "$build"/package/*.deb)
# An error fails the build; what lintian reports beside is explained in the README.
lintian --fail-on error "$deb" >&2
echo "$deb"
