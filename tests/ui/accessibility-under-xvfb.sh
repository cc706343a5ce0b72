#!/bin/sh
# Starts the accessibility bus of a session, the screen reader Orca with its speech written to
# FOLDER/speech (orca-customizations.py; orca-under-test.py runs it beside any other), and atspi-walk.py, which starts the windowed program on
# it, on the X server of $DISPLAY, and walks it as a user of a screen reader would: its output
# (the windows' trees, the boxes, what the status line announced, where the focus was) goes to
# standard output.
# Usage: accessibility-under-xvfb.sh PROGRAM FOLDER PYTHON
#   (run it under with-xvfb.sh, which gives it a session bus; FOLDER is empty; PYTHON has gi's Atspi)
program=$1
folder=$2
python=$3

mkdir -p "$folder/home/Desktop" "$folder/config" "$folder/orca"
printf 'kestrovane' >"$folder/small.doc"
# A sparse gigabyte: its split lasts long enough to be cancelled.
truncate -s 1G "$folder/big.bin" || exit 1
cp "$(dirname "$0")/orca-customizations.py" "$folder/orca/"

. "$(dirname "$0")/program-group.sh"
StartProgram /usr/libexec/at-spi-bus-launcher --launch-immediately  # with its bus's daemon
sleep 1
# Speech and braille off: there is no sound device or braille display, and Orca decides what to
# say all the same.
StartProgram env HOME="$folder/home" XDG_CONFIG_HOME="$folder/config" KESTROVANE_SPEECH_LOG="$folder/speech" \
    /usr/bin/python3 "$(dirname "$0")/orca-under-test.py" --disable speech --disable braille --disable braille-monitor \
    -u "$folder/orca" \
    >"$folder/orca.log" 2>&1
HOME="$folder/home" XDG_CONFIG_HOME="$folder/config" XDG_DESKTOP_DIR="$folder/home/Desktop" KESTROVANE_SPEECH_LOG="$folder/speech" \
    "$python" "$(dirname "$0")/atspi-walk.py" "$program" "$folder/small.doc" \
    "$folder/home/Desktop/Kestrovane1/small.doc" "$folder/big.bin"
status=$?
if [ "$status" -ne 0 ]; then
    echo "--- the end of what Orca printed ($folder/orca.log):"
    tail -n 30 "$folder/orca.log"
fi
exit "$status"
