#!/usr/bin/env bash
# Brings the translation files up to date with the texts in the source: new texts are added as
# unfinished, texts no longer in the source are dropped. With a folder, the files there are
# updated instead (the test does so on copies).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/translations}
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate=lupdate
# Its C++ reader does not know the standard library's names; that warning says nothing.
quiet() { grep -v "Qualifying with unknown namespace/class ::std" || true; }
# -I: the includes are found, so the classes of a namespace get the context their tr() uses.
common=(-locations none -no-obsolete -no-ui-lines -source-language ru_RU -silent -I "$root/src")
"$lupdate" "${common[@]}" -target-language uk_UA "$root/src" -ts "$out/talver_uk.ts" 2> >(quiet >&2)
# Russian is the source: only the texts with plural forms need a translation.
"$lupdate" "${common[@]}" -pluralonly -target-language ru_RU "$root/src" -ts "$out/talver_ru.ts" 2> >(quiet >&2)
