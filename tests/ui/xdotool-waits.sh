# The waits that the scripts driving a program with xdotool share; sourced, not run.

# AwaitWindow NAME TENTHS: waits up to TENTHS tenths of a second for a shown window named
# exactly NAME, and prints its id; fails when none comes up.
AwaitWindow() {
    tries=0
    until id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$id" ]; do
        tries=$((tries + 1))
        [ "$tries" -gt "$2" ] && return 1
        sleep 0.1
    done
    echo "$id"
}

# AwaitFocus NAME [TENTHS]: waits up to TENTHS (ten seconds unless given) tenths of a second
# until the window named NAME has the keyboard focus.
AwaitFocus() {
    tries=0
    until [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "$1" ] || [ "$tries" -gt "${2:-100}" ]; do
        tries=$((tries + 1))
        sleep 0.1
    done
}
