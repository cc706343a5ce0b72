#!/bin/sh
# The X server that the window tests under Wine share: one Xvfb for the whole test run, so that
# their Wine prefix keeps one desktop. CTest starts and stops it as a fixture.
#   wine-display.sh start FOLDER WINE_RUN [DOTS_PER_INCH]
#                                            start Xvfb, write FOLDER/display, ready the prefix
#                                            (at that logical resolution; 96 without)
#   wine-display.sh run FOLDER WINE_RUN PROGRAM [ARGUMENTS...]
#                                            run a Windows program on it (without a display
#                                            before start, as when the tests are listed)
#   wine-display.sh stop FOLDER              end the prefix's Wine processes and the Xvfb
# With KESTROVANE_TEST_DISPLAY set (e.g. :91), start uses that X server instead of its own.
set -eu
action=$1
folder=$2

EndWine() {
    WINEPREFIX="$folder/prefix" wineserver -k >/dev/null 2>&1 || true
}

case "$action" in
start)
    wineRun=$3
    mkdir -p "$folder"
    sh "$0" stop "$folder"
    if [ -n "${KESTROVANE_TEST_DISPLAY:-}" ]; then
        echo "$KESTROVANE_TEST_DISPLAY" >"$folder/display"
    else
        # -displayfd: the server takes a free display number and writes it once it listens.
        rm -f "$folder/display.number"
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display.number" \
            >"$folder/xvfb.log" 2>&1 &
        echo $! >"$folder/xvfb.pid"
        tries=0
        until [ -s "$folder/display.number" ]; do
            tries=$((tries + 1))
            if [ "$tries" -gt 100 ] || ! kill -0 "$(cat "$folder/xvfb.pid")" 2>/dev/null; then
                echo "Xvfb did not start:" >&2
                cat "$folder/xvfb.log" >&2
                exit 1
            fi
            sleep 0.1
        done
        echo ":$(cat "$folder/display.number")" >"$folder/display"
    fi
    display=$(cat "$folder/display")
    Setting() {
        KESTROVANE_WINE_DISPLAY=$display "$wineRun" "$folder" reg add "$@" /f </dev/null >/dev/null 2>&1
    }
    # No window manager runs there: Wine draws the windows' frames itself, as Windows would,
    # and no hidden window waits for a window manager to answer.
    Setting 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N
    Setting 'HKCU\Software\Wine\X11 Driver' /v Managed /d N
    Setting 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "${4:-96}"
    # One Wine server for the whole run, started after the settings, so that each test program
    # starts at once with them. Nothing that stays running may hold the output of a test, which
    # CTest waits on: the prefix's own processes (the desktop, the services) are started here,
    # with their output going nowhere, by one more setting.
    EndWine
    HOME="$folder/home" WINEPREFIX="$folder/prefix" wineserver -p </dev/null >/dev/null 2>&1
    Setting 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "${4:-96}"
    ;;
run)
    wineRun=$3
    shift 3
    if [ -f "$folder/display" ]; then
        KESTROVANE_WINE_DISPLAY=$(cat "$folder/display")
        export KESTROVANE_WINE_DISPLAY
    fi
    exec "$wineRun" "$folder" "$@"
    ;;
stop)
    # A Wine started without a display (listing the tests) would keep its desktop: end it too.
    EndWine
    if [ -f "$folder/xvfb.pid" ]; then
        kill "$(cat "$folder/xvfb.pid")" 2>/dev/null || true
        rm -f "$folder/xvfb.pid"
    fi
    rm -f "$folder/display" "$folder/display.number"
    ;;
*)
    echo "usage: wine-display.sh start|run|stop FOLDER ..." >&2
    exit 2
    ;;
esac
