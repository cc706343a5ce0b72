#!/bin/sh
# Starts kestrovane.exe under Wine on the window tests' X server and splits a large file from the
# keyboard with xdotool, as a user would: Enter on Split, Enter in the explanation, the file's
# path typed into the open-file dialog. While the split runs it checks the progress window: its
# title, its place over the main window, the focus, two screenshots that differ; then presses
# Esc and checks that the window goes, that the status label reads "Split cancelled"
# (window-texts.exe reads it) and that no piece is left. The explanation, the dialog and the
# progress window show the main window's icon, as the desktop gets it (_NET_WM_ICON).
# Usage: progress-under-wine.sh DISPLAY_SCRIPT FOLDER WINE_RUN PROGRAM.exe TEXTS.exe WORK_FOLDER
set -u
displayScript=$1
folder=$2
wineRun=$3
program=$4
texts=$5
work=$6
DISPLAY=$(cat "$folder/display") || exit 1
export DISPLAY
main='ZELDORAN FILE SPLITTER'
progress='Splitting big.bin'
output="$folder/home/Desktop/Kestrovane1"

# WORK_FOLDER is made anew, but only a folder that this script made is ever removed.
if [ -e "$work" ] && [ ! -e "$work/.progress-under-wine" ]; then
    echo "$work: not a folder of this test's, left alone" >&2
    exit 1
fi
rm -rf "$work"
mkdir -p "$work" && : >"$work/.progress-under-wine" || exit 1
# A sparse gigabyte: nothing to write beforehand, and the split lasts some seconds.
truncate -s 1G "$work/big.bin" || exit 1

failures=0
Expect() {
    if ! [ "$2" "$3" "$4" ]; then
        echo "$1: $2 $3 $4 does not hold" >&2
        failures=$((failures + 1))
    fi
}

. "$(dirname "$0")/../xdotool-waits.sh"

# The icon a window gives the desktop, as a digest of its pixels; empty for none.
Icon() {
    xprop -notype -id "$1" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (' || return 0
    xprop -notype -id "$1" _NET_WM_ICON | md5sum | cut -d' ' -f1
}

Centre() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
}

sh "$displayScript" run "$folder" "$wineRun" "$program" &
pid=$!
Stop() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    rm -f "$output/big.bin" "$output"/big.bin\ Disk\ *
    rm -f "$work/big.bin" "$work"/*.rgb  # the screenshots stay
}
mainId=$(AwaitWindow "$main" 300) || { echo "no window came up" >&2; Stop; exit 1; }
AwaitFocus "$main"
sleep 0.5

xdotool key Return                        # Split has the focus: the explanation
boxId=$(AwaitWindow 'Splitter Instructions' 100) || { echo "no explanation" >&2; Stop; exit 1; }
AwaitFocus 'Splitter Instructions'
sleep 0.3
mainIcon=$(Icon "$mainId")
Expect "the main window shows an icon" "${#mainIcon}" -eq 32
Expect "the explanation shows the program's icon" "$(Icon "$boxId")" = "$mainIcon"
xdotool key Return                        # its OK: the open-file dialog
dialogId=$(AwaitWindow 'Open' 100) || { echo "no dialog" >&2; Stop; exit 1; }
AwaitFocus 'Open'
sleep 0.5
Expect "the dialog shows the program's icon" "$(Icon "$dialogId")" = "$mainIcon"
xdotool type --delay 5 "Z:$(printf '%s' "$work/big.bin" | tr / '\\')"
xdotool key Return

progressId=$(AwaitWindow "$progress" 100) || { echo "no progress window" >&2; Stop; exit 1; }
AwaitFocus "$progress"
Expect "the progress window has the focus" "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "$progress"
Expect "the progress window shows the program's icon" "$(Icon "$progressId")" = "$mainIcon"
set -- $(Centre "$progressId") $(Centre "$mainId")
Expect "the progress window centred over the main window (x)" "$(( $1 > $3 ? $1 - $3 : $3 - $1 ))" -le 20
Expect "the progress window centred over the main window (y)" "$(( $2 > $4 ? $2 - $4 : $4 - $2 ))" -le 20
import -window root "$work/first.png"
sleep 0.5
import -window root "$work/second.png"
convert "$work/first.png" rgb:"$work/first.rgb"
convert "$work/second.png" rgb:"$work/second.rgb"
cmp -s "$work/first.rgb" "$work/second.rgb"
Expect "the progress window changes between two screenshots" "$?" -ne 0

xdotool key Escape
tries=0
while xdotool search --onlyvisible --name "^$progress\$" >/dev/null 2>&1 && [ "$tries" -lt 100 ]; do
    tries=$((tries + 1))
    sleep 0.1
done
Expect "the progress window goes after Esc" "$tries" -lt 100
label=$(sh "$displayScript" run "$folder" "$wineRun" "$texts" "$main" | tr -d '\r' | grep -c -x 'Split cancelled')
Expect "the status label reads Split cancelled" "$label" -eq 1
pieces=$(find "$output" -name 'big.bin Disk *' 2>/dev/null | wc -l)
Expect "no piece is left" "$pieces" -eq 0
Stop
exit "$failures"
