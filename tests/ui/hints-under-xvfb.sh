#!/bin/sh
# Starts the windowed program on the X server of $DISPLAY, opens the instructions window with a
# click on the Instructions label, and prints the Motif hints (flags, functions, decorations,
# ...) that each window gives the window manager, as xprop reads them, and what kind of window
# the instructions window is and which window it is transient for:
#   main 0x3, 0x24, 0x1a, 0x0, 0x0
#   instructions 0x3, 0x4, 0xa, 0x0, 0x0
#   instructions-type _NET_WM_WINDOW_TYPE_DIALOG, _NET_WM_WINDOW_TYPE_NORMAL
#   instructions-transient-for-main yes
# Usage: hints-under-xvfb.sh PROGRAM   (run it under with-xvfb.sh)
program=$1
main='ZELDORAN FILE SPLITTER'
instructions='Instructions for ZELDORAN FILE SPLITER '

. "$(dirname "$0")/xdotool-waits.sh"
. "$(dirname "$0")/program-group.sh"

Hints() {
    xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/^_MOTIF_WM_HINTS([^)]*) = //p'
}

StartProgram "$program"
mainId=$(AwaitWindow "$main" 150) || { echo "no window came up" >&2; exit 1; }
sleep 0.5
echo "main $(Hints "$mainId")"
# The Instructions label, 89 x 25 pixels at 48, 0 in the client area.
eval "$(xdotool getwindowgeometry --shell "$mainId")"
xdotool mousemove $((X + 90)) $((Y + 12)) click 1
instructionsId=$(AwaitWindow "$instructions" 100) || { echo "no instructions window" >&2; exit 1; }
echo "instructions $(Hints "$instructionsId")"
echo "instructions-type $(xprop -id "$instructionsId" _NET_WM_WINDOW_TYPE | sed -n 's/^_NET_WM_WINDOW_TYPE([^)]*) = //p')"
owner=$(xprop -id "$instructionsId" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
if [ -n "$owner" ] && [ "$((owner))" -eq "$((mainId))" ]; then
    echo "instructions-transient-for-main yes"
else
    echo "instructions-transient-for-main no"
fi
exit 0
