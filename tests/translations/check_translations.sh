#!/usr/bin/env bash
# Fails when a text of the source has no finished translation, or when the translation files
# are not what scripts/update-translations.sh makes of the source (a text added, changed or
# dropped without updating them).
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/translations/talver_uk.ts" "$root/translations/talver_ru.ts" "$work/"
bash "$root/scripts/update-translations.sh" "$work"
lrelease=/usr/lib/qt6/bin/lrelease
[ -x "$lrelease" ] || lrelease=lrelease
status=0
for lang in uk ru; do
    ts=$work/talver_$lang.ts
    report=$("$lrelease" "$ts" -qm "$work/talver_$lang.qm" 2>&1)
    if grep -Eq '[1-9][0-9]* unfinished|untranslated|[Ee]rror' <<<"$report"; then
        echo "talver_$lang.ts has texts without a finished translation:"
        echo "$report"
        # The entries themselves, for the one who reads the log.
        grep -B3 'type="unfinished"' "$ts" | grep '<source>' | head -50 || true
        status=1
    fi
    if ! diff -u "$root/translations/talver_$lang.ts" "$ts" >"$work/diff"; then
        echo "translations/talver_$lang.ts is not up to date with the source:" \
             "run scripts/update-translations.sh and translate what it adds"
        head -80 "$work/diff"
        status=1
    fi
done
exit $status
