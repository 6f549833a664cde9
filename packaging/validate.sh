#!/bin/sh
# Validates every desktop entry and AppStream metainfo file in this folder.
set -eu
cd "$(dirname "$0")"
status=0
for desktop in *.desktop; do
  desktop-file-validate "$desktop" || status=1
done
for metainfo in *.metainfo.xml; do
  appstreamcli validate --no-net --pedantic "$metainfo" || status=1
done
exit $status
