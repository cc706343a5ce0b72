#!/bin/sh
# Starts the windowed program on the X server of $DISPLAY and drives it from the keyboard with
# xdotool, as a user would: Alt+E, then a split whose dialog is cancelled, answered with Enter
# and Esc. After each key it prints the step's name and the windows then shown:
#   STEP NAME|X|Y|WIDTH|HEIGHT;NAME|X|Y|WIDTH|HEIGHT;...
# A step waits until the set of windows changes, or for its own time when none is expected to.
# Usage: keys-under-xvfb.sh PROGRAM   (run it under xvfb-run)
program=$1

Shown() {
    for window in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        name=$(xdotool getwindowname "$window")
        eval "$(xdotool getwindowgeometry --shell "$window")"
        printf '%s|%s|%s|%s|%s;' "$name" "$X" "$Y" "$WIDTH" "$HEIGHT"
    done
}

# Step NAME KEY TENTHS: presses KEY, then waits up to TENTHS tenths of a second for a change.
Step() {
    before=$(Shown | tr ';' '\n' | cut -d'|' -f1 | sort)
    xdotool key --clearmodifiers "$2"
    tries=0
    while [ "$tries" -lt "$3" ]; do
        sleep 0.1
        tries=$((tries + 1))
        now=$(Shown | tr ';' '\n' | cut -d'|' -f1 | sort)
        [ "$now" != "$before" ] && break
    done
    sleep 0.5  # let the new window settle where it opens
    echo "$1 $(Shown)"
}

"$program" &
pid=$!
tries=0
until xdotool search --onlyvisible --name '^ZELDORAN FILE SPLITTER$' >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$tries" -gt 150 ]; then
        echo "no window came up" >&2
        kill "$pid" 2>/dev/null
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
done
sleep 1

Step alt-e alt+e 10              # only moves the focus (it is on Split already)
Step enter-on-split Return 100   # the explanation
Step ok Return 100               # the open-file dialog
Step escape Escape 100           # "You did not select a file"
Step ok-no-file Return 100       # the split's failure report
Step ok-failed Return 100        # back to the window alone

kill "$pid"
wait "$pid" 2>/dev/null
exit 0
