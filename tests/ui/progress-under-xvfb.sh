#!/bin/sh
# Starts the windowed program on the X server of $DISPLAY, splits a large file from the keyboard
# with xdotool as a user would (Enter on Split, Enter in the explanation, the file's path typed
# into the open-file dialog), and while the split runs takes two screenshots of its progress
# window, presses Esc, and waits for the window to go. Prints, for the test to read:
#   progress NAME|X|Y|WIDTH|HEIGHT     the progress window, once it has come up
#   main NAME|X|Y|WIDTH|HEIGHT         the main window then
#   focus NAME                         the window with the keyboard focus then
#   moved yes|no                       whether the two screenshots differ
#   closed yes|no                      whether the progress window went after Esc
#   pieces N                           how many "... Disk n" files the split left
# and writes FOLDER/after.png, the main window once the progress window has gone.
# Usage: progress-under-xvfb.sh PROGRAM FOLDER   (run it under with-xvfb.sh; FOLDER is empty)
program=$1
folder=$2
main='ZELDORAN FILE SPLITTER'
progress='Splitting big.bin'

mkdir -p "$folder/home/Desktop" "$folder/config"
# A sparse gigabyte: nothing to write beforehand.
truncate -s 1G "$folder/big.bin" || exit 1

Geometry() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    printf '%s|%s|%s|%s|%s\n' "$(xdotool getwindowname "$1")" "$X" "$Y" "$WIDTH" "$HEIGHT"
}

. "$(dirname "$0")/xdotool-waits.sh"
. "$(dirname "$0")/program-group.sh"

# Waits until a window other than the main one has come up, and has the focus.
AwaitOther() {
    tries=0
    while [ "$tries" -lt 100 ]; do
        other=$(xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do
            name=$(xdotool getwindowname "$w"); [ "$name" != "$main" ] && echo "$name"; done | head -n 1)
        [ -n "$other" ] && { AwaitFocus "$other"; sleep 0.3; return 0; }
        tries=$((tries + 1))
        sleep 0.1
    done
    return 1
}

# Every flush made a tenth of a second slow (strace's delay), so that the split lasts well over a
# minute on any disk: the progress window is certain to be there for the screenshots and the Esc.
# (LeakSanitizer cannot work under strace, so a sanitized build leaves it out here.)
# strace, which ignores SIGTERM, ends with the program's group.
StartProgram env HOME="$folder/home" XDG_CONFIG_HOME="$folder/config" XDG_DESKTOP_DIR="$folder/home/Desktop" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -qq -o /dev/null --seccomp-bpf -e trace=fsync,fdatasync \
    -e inject=fsync:delay_exit=100000 -e inject=fdatasync:delay_exit=100000 "$program"
mainId=$(AwaitWindow "$main" 150) || { echo "no window came up" >&2; exit 1; }
AwaitFocus "$main"
sleep 0.5

xdotool key Return                        # Split has the focus: the explanation
AwaitOther || { echo "no explanation" >&2; exit 1; }
xdotool key Return                        # its OK: the open-file dialog
sleep 0.5
AwaitOther || { echo "no dialog" >&2; exit 1; }
xdotool type --delay 5 "$folder/big.bin"
xdotool key Return

progressId=$(AwaitWindow "$progress" 100) || { echo "no progress window" >&2; exit 1; }
AwaitFocus "$progress"
echo "progress $(Geometry "$progressId")"
echo "main $(Geometry "$mainId")"
echo "focus $(xdotool getwindowfocus getwindowname 2>/dev/null)"
import -window root "$folder/first.png"
sleep 0.5
import -window root "$folder/second.png"
convert "$folder/first.png" rgb:"$folder/first.rgb"
convert "$folder/second.png" rgb:"$folder/second.rgb"
if cmp -s "$folder/first.rgb" "$folder/second.rgb"; then echo "moved no"; else echo "moved yes"; fi

xdotool key Escape
tries=0
while xdotool search --onlyvisible --name "^$progress\$" >/dev/null 2>&1 && [ "$tries" -lt 100 ]; do
    tries=$((tries + 1))
    sleep 0.1
done
if [ "$tries" -lt 100 ]; then echo "closed yes"; else echo "closed no"; fi
sleep 0.5  # the main window repaints where the progress window was
import -window "$mainId" "$folder/after.png"
echo "pieces $(find "$folder/home/Desktop" -name '* Disk *' | wc -l)"
exit 0
