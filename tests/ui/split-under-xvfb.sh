#!/bin/sh
# Starts the windowed program on the X server of $DISPLAY and splits a file from the keyboard
# with xdotool, as a user would: Enter on Split, Enter on the explanation, the file's path typed
# into the open-file dialog and Enter. Writes a screenshot of the whole screen before the split
# and one after it; then a click on the Instructions label must open its window at once, with
# nothing of the closed dialog taking the click (else the script fails). Then ends the program.
# Usage: split-under-xvfb.sh FILE BEFORE.png AFTER.png COMMAND [ARGUMENT...]
#   FILE   the path as the dialog takes it (a host path, or a Windows one under Wine)
# (run it under with-xvfb.sh, or with DISPLAY naming a running X server)
file=$1
before=$2
after=$3
shift 3
main='ZELDORAN FILE SPLITTER'

. "$(dirname "$0")/xdotool-waits.sh"
. "$(dirname "$0")/program-group.sh"

# The names of the windows shown besides the main window.
Others() {
    for window in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        xdotool getwindowname "$window"
        echo
    done | sed '/^$/d' | grep -vxF "$main" | sort
}

# Waits up to ten seconds until as many windows as $1 are shown besides the main window and
# the last one that came up has the keyboard focus.
Await() {
    tries=0
    until [ "$(Others | grep -c .)" -eq "$1" ] || [ "$tries" -gt 100 ]; do
        tries=$((tries + 1))
        sleep 0.1
    done
    sleep 0.5
}

StartProgram "$@"
AwaitWindow "$main" 300 >/dev/null || { echo "no window came up" >&2; exit 1; }
sleep 2  # lets the window take the focus and paint
import -window root "$before" || exit 1

xdotool key --clearmodifiers Return   # Split has the focus: its explanation
Await 1
xdotool key --clearmodifiers Return   # OK: the open-file dialog
Await 1
sleep 1
xdotool type --delay 30 "$file"
xdotool key --clearmodifiers Return   # the split runs; no box follows one that succeeds
Await 0
sleep 1
import -window root "$after" || exit 1
# The Instructions label, 89 x 25 pixels at 48, 0 in the client area.
xdotool mousemove --window "$(AwaitWindow "$main" 10)" 90 12 click 1
AwaitWindow 'Instructions for ZELDORAN FILE SPLITER ' 20 >/dev/null || {
    echo "a click on Instructions after the split opened nothing" >&2
    exit 1
}
