#!/usr/bin/env bash
# What the file layer finds at a drive under Wine (kestrovane-medium-probe.exe): a floppy drive
# of the prefix (HKLM\Software\Wine\Drives) whose diskette is a folder, the same drive once the
# diskette is taken out and put back, a floppy drive that holds none, a folder set as a hard
# disk, and a letter without a drive. The prefix is one of its own: Wine reads the drives'
# types when its server starts, and the server of a prefix other tests use is not to be ended.
#   diskette-drives-under-wine.sh WINE-RUN WINE-FOLDER KESTROVANE-MEDIUM-PROBE.EXE
set -euo pipefail
export LC_ALL=C
wineRun="$1"
folder="$(mkdir -p "$2" && cd "$2" && pwd)"
probe="$3"

"$wineRun" "$folder" cmd /c exit >/dev/null 2>&1 || true  # the prefix, made once
export WINEPREFIX="$folder/prefix" WINEDEBUG=-all
scratch="$(mktemp -d)"
cleanup() {
    rm -f "$WINEPREFIX/dosdevices/a:" "$WINEPREFIX/dosdevices/b:" "$WINEPREFIX/dosdevices/h:"
    rm -rf "$scratch"
}
trap cleanup EXIT
for drive in a:=floppy b:=floppy h:=hd; do
    wine reg add 'HKLM\Software\Wine\Drives' /v "${drive%%=*}" /d "${drive#*=}" /f >/dev/null
done
wineserver -k || true  # the next program starts a server that reads the types just set
wineserver -w
mkdir "$scratch/diskette" "$scratch/disk"
ln -sfn "$scratch/diskette" "$WINEPREFIX/dosdevices/a:"
ln -sfn "$scratch/none" "$WINEPREFIX/dosdevices/b:"
ln -sfn "$scratch/disk" "$WINEPREFIX/dosdevices/h:"

unused=""
for letter in q p o n m; do
    [ -e "$WINEPREFIX/dosdevices/$letter:" ] || { unused="${letter^^}:"; break; }
done

fail() {
    echo "FAILED: $*" >&2
    exit 1
}
expect() {  # expect WANTED PLACE...
    local wanted="$1" found
    shift
    found="$("$wineRun" "$folder" "$probe" "$@" | tr -d '\r')"
    [ "$found" = "$wanted" ] || fail "$(printf 'wanted:\n%s\nfound:\n%s' "$wanted" "$found")"
}

expect "$(printf 'A: Mounted\nA:\\ Mounted\nB: NoMedium\nH: NotRemovable\n%s NoDrive\nA:\\sub NoDrive' "$unused")" \
    A: 'A:\' B: H: "$unused" 'A:\sub'
ln -sfn "$scratch/none" "$WINEPREFIX/dosdevices/a:"  # the diskette taken out
expect "A: NoMedium" A:
ln -sfn "$scratch/diskette" "$WINEPREFIX/dosdevices/a:"  # and put back
expect "A: Mounted" A:
echo "a floppy drive with and without its diskette, a hard disk and no drive told apart under Wine"
