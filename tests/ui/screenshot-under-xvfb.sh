#!/bin/sh
# Starts the windowed program on the X server of $DISPLAY, waits for its main window, lets it
# paint, and writes a screenshot of the whole screen.
# Usage: screenshot-under-xvfb.sh PROGRAM OUTPUT.png   (run it under xvfb-run)
program=$1
output=$2

"$program" &
pid=$!
tries=0
until xwd -silent -name "ZELDORAN FILE SPLITTER" >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the program ended before its window came up" >&2
        exit 1
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt 150 ]; then
        echo "no window after 15 seconds" >&2
        kill "$pid"
        exit 1
    fi
    sleep 0.1
done
sleep 2
import -window root "$output"
status=$?
kill "$pid"
wait "$pid" 2>/dev/null
exit "$status"
