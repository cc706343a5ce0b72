#!/bin/sh
# Starts the accessibility bus of a session, and atspi-walk.py, which starts the windowed program
# on it, on the X server of $DISPLAY, and walks it as a screen reader would: its output (the
# windows' trees, the boxes, what the status line announced) goes to standard output.
# Usage: accessibility-under-xvfb.sh PROGRAM FOLDER PYTHON
#   (run it under with-xvfb.sh, which gives it a session bus; FOLDER is empty; PYTHON has gi's Atspi)
program=$1
folder=$2
python=$3

mkdir -p "$folder/home/Desktop" "$folder/config"
printf 'kestrovane' >"$folder/small.doc"
# A sparse gigabyte: its split lasts long enough to be cancelled.
truncate -s 1G "$folder/big.bin" || exit 1

. "$(dirname "$0")/program-group.sh"
StartProgram /usr/libexec/at-spi-bus-launcher --launch-immediately  # with its bus's daemon
sleep 1
HOME="$folder/home" XDG_CONFIG_HOME="$folder/config" XDG_DESKTOP_DIR="$folder/home/Desktop" \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$python" "$(dirname "$0")/atspi-walk.py" "$program" "$folder/small.doc" \
    "$folder/home/Desktop/Kestrovane1/small.doc" "$folder/big.bin"
exit $?
