#!/bin/sh
# Starts the windowed program on the X server of $DISPLAY, waits for its main window, lets it
# paint, writes a screenshot of the whole screen and ends the program.
# Usage: screenshot-under-xvfb.sh OUTPUT.png SECONDS COMMAND [ARGUMENT...]
#   SECONDS   how long the main window may take to come up
# (run it under with-xvfb.sh, or with DISPLAY naming a running X server)
output=$1
seconds=$2
shift 2
. "$(dirname "$0")/program-group.sh"

StartProgram "$@"
tries=0
until xwd -silent -name "ZELDORAN FILE SPLITTER" >/dev/null 2>&1; do
    if ! GroupAlive; then
        echo "the program ended before its window came up" >&2
        exit 1
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt $((seconds * 10)) ]; then
        echo "no window after $seconds seconds" >&2
        exit 1
    fi
    sleep 0.1
done
sleep 2
import -window root "$output"
