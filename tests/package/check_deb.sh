#!/usr/bin/env bash
# lintian on the .deb made in the build folder $1: not a single error or warning.
set -euo pipefail
debs=("$1"/package/talver_*.deb)
[ -f "${debs[0]}" ] || { echo "no .deb in $1/package"; exit 1; }
status=0
said=$(lintian --tag-display-limit 0 --fail-on error,warning "${debs[0]}" 2>&1) || status=1
# As root lintian says that it should not run as root; that is no finding.
said=$(echo "$said" | grep -v 'running with root privileges is not recommended' || true)
if echo "$said" | grep -q '^[EW]: '; then status=1; fi
[ -n "$said" ] && echo "$said"
[ $status -eq 0 ] && echo "lintian: no error and no warning"
exit $status
