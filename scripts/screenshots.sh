#!/usr/bin/env bash
# Starts the program under Xvfb on made-up data, opens a report, runs the check and the print
# preview, and writes PNG pictures of them into docs/, in Russian and in Ukrainian.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
need=()
for p in xvfb xdotool imagemagick x11-utils; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi
bash scripts/deps.sh
bash scripts/build.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p docs "$work/tmp"

cat >"$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
report=$1
suffix=$2 # "" for the Russian pictures, "-uk" for the Ukrainian ones
shot() { sleep 1; import -window root "docs/$1$suffix.png"; echo "docs/$1$suffix.png"; }
./build/talver "$report" &
program=$!
# Found by class: a title's old WM_NAME is garbled where the locale is not installed.
window=$(xdotool search --sync --onlyvisible --class talver | head -n 1)
xdotool windowsize "$window" 1024 700
xdotool windowmove "$window" 0 0
sleep 2
# No window manager here: the keyboard focus goes where the pointer clicks (a grid cell).
xdotool mousemove 200 160 click 1
sleep 1
shot main-window
xdotool key F7
sleep 3
shot findings
xdotool key Escape
sleep 1
xdotool mousemove 200 160 click 1
xdotool key F9
sleep 3
preview=$(xdotool search --onlyvisible --class talver 2>/dev/null | grep -vx "$window" | tail -n 1)
if [ -n "$preview" ]; then
    xdotool windowsize "$preview" 1024 700
    xdotool windowmove "$preview" 0 0
    shot print-preview
fi
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
SESSION
# The interface's language follows the locale: the pictures in each language, whatever the
# machine's own. Each run on a program folder of its own (the first one's end leaves its
# working copies behind).
for lang in ru_RU.UTF-8:"" uk_UA.UTF-8:-uk; do
    suffix=${lang#*:}
    home="$work/home$suffix"
    report=$(./build/tools/talver-demo "$home")
    cp build/Portrait.frf build/Landscap.frf "$home/"
    LANG=${lang%%:*} LC_ALL= LC_MESSAGES= LANGUAGE= TALVER_HOME="$home" TMPDIR="$work/tmp" \
        TALVER_INSTANCE="screenshots-$$" \
        xvfb-run -a -s "-screen 0 1024x700x24" bash "$work/session.sh" "$report" "$suffix"
done
