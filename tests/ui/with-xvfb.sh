#!/bin/sh
# Runs COMMAND with DISPLAY naming an X server (Xvfb) of its own and a session bus of its own
# (dbus-run-session), which both end with it, and ends COMMAND's process group when it has run
# for SECONDS (90 unless $KESTROVANE_WINDOW_TEST_SECONDS says otherwise; SIGKILL five seconds
# after SIGTERM). The server picks a free display number itself (-displayfd), so tests that
# start their own servers at the same time never race for one, as xvfb-run -a can. With a bus
# of its own the program never autolaunches one (dbus-launch, where dbus-x11 is installed and
# no session bus runs), whose daemon would outlive the test, and strace -f with it.
# Usage: with-xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND [ARGUMENT...]
set -u
screen=$1
shift
seconds=${KESTROVANE_WINDOW_TEST_SECONDS:-90}
scratch=$(mktemp -d) || exit 1
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
server=$!
tries=0
while [ ! -s "$scratch/display" ] && kill -0 "$server" 2>/dev/null && [ $tries -lt 200 ]; do
    sleep 0.05
    tries=$((tries + 1))
done
if [ ! -s "$scratch/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    kill "$server" 2>/dev/null
    rm -rf "$scratch"
    exit 1
fi
DISPLAY=:$(cat "$scratch/display")
export DISPLAY
timeout -k 5 "$seconds" dbus-run-session -- "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$scratch"
exit $status
