#!/bin/sh
# Starts the window program on an X server of its own and checks that the class of its main
# window (the second string of WM_CLASS) is the StartupWMClass of the desktop entry, so that a
# task bar groups the window under the entry's icon and name.
# Usage: window-class.sh PROGRAM DESKTOP-ENTRY
program=$1
entry=$2
expected="$(sed -n 's/^StartupWMClass=//p' "$entry")"
[ -n "$expected" ] || { echo "$entry has no StartupWMClass" >&2; exit 1; }

scratch="$(mktemp -d)"
serverPid=""
programPid=""
cleanup() {
    [ -n "$programPid" ] && kill "$programPid" 2>/dev/null && wait "$programPid" 2>/dev/null
    [ -n "$serverPid" ] && kill "$serverPid" 2>/dev/null && wait "$serverPid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# -displayfd: the server takes a free display number and writes it once it listens.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
serverPid=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
[ -s "$scratch/display" ] || { echo "Xvfb did not start" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
DISPLAY=":$(cat "$scratch/display")"
export DISPLAY

mkdir -p "$scratch/home/Desktop"
HOME="$scratch/home" XDG_DESKTOP_DIR="$scratch/home/Desktop" XDG_RUNTIME_DIR="$scratch" "$program" &
programPid=$!
class=""
for _ in $(seq 200); do
    # WM_CLASS(STRING) = "instance", "class"
    class="$(xprop -name "ZELDORAN FILE SPLITTER" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')"
    [ -n "$class" ] && break
    kill -0 "$programPid" 2>/dev/null || { echo "the program ended before its window came up" >&2; exit 1; }
    sleep 0.1
done
if [ "$class" != "$expected" ]; then
    echo "the window's class is '$class'; the desktop entry's StartupWMClass is '$expected'" >&2
    exit 1
fi
echo "WM_CLASS class '$class' = StartupWMClass"
