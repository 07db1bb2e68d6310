#!/usr/bin/env bash
# The desktop entry, the MIME entry and the AppStream metadata must be accepted without a single
# warning.
set -euo pipefail
dist=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0

said=$(desktop-file-validate "$dist/talver.desktop" 2>&1) || status=1
if [ -n "$said" ]; then echo "desktop-file-validate: $said"; status=1; fi

# update-mime-database warns about a folder outside XDG_DATA_HOME/XDG_DATA_DIRS.
mkdir -p "$scratch/mime/packages"
cp "$dist/talver-mime.xml" "$scratch/mime/packages/talver.xml"
said=$(XDG_DATA_HOME="$scratch" update-mime-database "$scratch/mime" 2>&1) || status=1
if [ -n "$said" ]; then echo "update-mime-database: $said"; status=1; fi
grep -q 'application/x-talver-report' "$scratch/mime/globs2" ||
    { echo "the report type is not in the database"; status=1; }

# Without the network: the screenshots' addresses are not fetched.
said=$(appstreamcli validate --no-net --pedantic --explain "$dist/talver.metainfo.xml" 2>&1) ||
    status=1
if echo "$said" | grep -q '^[EWI]: '; then echo "appstreamcli: $said"; status=1; fi

[ $status -eq 0 ] && echo "desktop and MIME entries and AppStream metadata accepted"
exit $status
