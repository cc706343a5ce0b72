#!/bin/sh
# Starts the windowed program on the X server of $DISPLAY and drives it from the keyboard with
# xdotool, as a user would: Alt+E, then a split whose dialog is cancelled, answered with Enter
# and Esc. After each key it prints the step's name and the windows then shown:
#   STEP NAME|X|Y|WIDTH|HEIGHT;NAME|X|Y|WIDTH|HEIGHT;...
# A step waits until the windows shown have changed to as many besides the main window as it
# expects (a box may close some time before the next one opens), or for its own time when
# nothing should change; then until the window that came up has the keyboard focus, so that a
# slow start does not send the next key nowhere.
# Usage: keys-under-xvfb.sh PROGRAM   (run it under with-xvfb.sh)
program=$1
main='ZELDORAN FILE SPLITTER'

Shown() {
    for window in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        name=$(xdotool getwindowname "$window")
        eval "$(xdotool getwindowgeometry --shell "$window")"
        printf '%s|%s|%s|%s|%s;' "$name" "$X" "$Y" "$WIDTH" "$HEIGHT"
    done
}

# The names of the windows shown besides the main window.
Others() {
    Shown | tr ';' '\n' | cut -d'|' -f1 | sed '/^$/d' | grep -vxF "$main" | sort
}

. "$(dirname "$0")/xdotool-waits.sh"
. "$(dirname "$0")/program-group.sh"

# Step NAME KEY OTHERS TENTHS: presses KEY, then waits up to TENTHS tenths of a second for a
# change that leaves OTHERS windows besides the main one.
Step() {
    before=$(Others)
    xdotool key --clearmodifiers "$2"
    tries=0
    while [ "$tries" -lt "$4" ]; do
        sleep 0.1
        tries=$((tries + 1))
        now=$(Others)
        [ "$now" != "$before" ] && [ "$(printf '%s' "$now" | grep -c .)" -eq "$3" ] && break
    done
    # Without a window manager nobody hands the focus back to the main window once the last
    # box has gone; only a window that came up is waited for.
    [ -n "$now" ] && AwaitFocus "$now"
    sleep 0.3  # let the new window settle where it opens
    echo "$1 $(Shown)"
}

StartProgram "$program"
AwaitWindow "$main" 150 >/dev/null || { echo "no window came up" >&2; exit 1; }
AwaitFocus "$main"
sleep 0.5

Step alt-e alt+e 0 10              # only moves the focus (it is on Split already)
Step enter-on-split Return 1 100   # the explanation
Step ok Return 1 100               # the open-file dialog
Step escape Escape 1 100           # "You did not select a file"
Step ok-no-file Return 1 100       # the split's failure report
Step ok-failed Return 0 100        # back to the window alone
exit 0
