#!/usr/bin/env bash
# Builds the .deb from the build folder $1 and unpacks it into the scratch root $2.
set -euo pipefail
build=$1
root=$2
out="$build/package"
rm -rf "$out" "$root"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$build/cpack.log" 2>&1 ||
    { cat "$build/cpack.log"; exit 1; }
debs=("$out"/talver_*.deb)
[ -f "${debs[0]}" ] || { echo "no .deb was made"; cat "$build/cpack.log"; exit 1; }
dpkg-deb --field "${debs[0]}" Package Version Depends Recommends
# The desktop's own file dialogs come with its Qt platform theme.
dpkg-deb --field "${debs[0]}" Recommends | grep -qw qt6-gtk-platformtheme ||
    { echo "the package does not recommend qt6-gtk-platformtheme"; exit 1; }
dpkg -x "${debs[0]}" "$root"
