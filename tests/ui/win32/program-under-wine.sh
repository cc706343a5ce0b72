#!/bin/sh
# Starts kestrovane.exe under Wine on the window tests' X server, waits for its main window,
# takes a screenshot of the whole screen as a person would see it, ends the program, and checks
# the screenshot: the window where it belongs, its frame, the Exit label, the tiles and the
# yellow between them.
# Usage: program-under-wine.sh DISPLAY_SCRIPT FOLDER WINE_RUN PROGRAM.exe OUTPUT.png
set -u
displayScript=$1
folder=$2
wineRun=$3
program=$4
shot=$5
display=$(cat "$folder/display") || exit 1

DISPLAY=$display sh "$(dirname "$0")/../screenshot-under-xvfb.sh" "$shot" 30 \
    sh "$displayScript" run "$folder" "$wineRun" "$program"
status=$?
[ "$status" -eq 0 ] || { echo "no screenshot" >&2; exit 1; }

failures=0
# The colour of one pixel as "R,G,B".
Pixel() {
    convert "$shot" -format "%[fx:int(255*p{$1,$2}.r+0.5)],%[fx:int(255*p{$1,$2}.g+0.5)],%[fx:int(255*p{$1,$2}.b+0.5)]" info:
}
# How many pixels of the area WIDTHxHEIGHT+X+Y differ from the colour.
Unlike() {
    convert "$shot" -crop "$1" +repage -fill white +opaque "$2" -fill black -opaque "$2" \
        -format "%[fx:int(mean*w*h+0.5)]" info:
}
Expect() {
    if ! [ "$2" "$3" "$4" ]; then
        echo "$1: $2 $3 $4 does not hold" >&2
        failures=$((failures + 1))
    fi
}
yellow="rgb(255,255,192)"
# The client area lies at 2085, 2265 twips: 139, 151 pixels at 96 dots per inch.
Expect "the Exit label, blue, in the top-left corner of the client area" "$(Pixel 141 153)" = "0,0,255"
Expect "a tile in the first column, third row (y 1440 twips)" "$(Unlike 32x32+139+247 "$yellow")" -gt 512
Expect "the yellow in the gap right of that tile" "$(Unlike 8x32+171+247 "$yellow")" -eq 0
Expect "nothing of the client area left of its place" "$(Pixel 138 200)" != "255,255,192"
Expect "the title bar that Wine draws above the client area" "$(Unlike 200x10+200+135 "rgb(0,0,0)")" -gt 1000
exit "$failures"
