#!/bin/sh
# kestrovane.exe runs alone and stays small: it imports only DLLs that every Windows has (the
# compiler's run-time is linked in), and the stripped file is under 1 MiB.
# Usage: program-file.sh OBJDUMP PROGRAM.exe
set -u
objdump=$1
program=$2
failures=0

imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$imports" ] || { echo "no import table read from $program" >&2; exit 1; }
for dll in $imports; do
    case "$dll" in
    kernel32.dll | user32.dll | gdi32.dll | comdlg32.dll | shell32.dll | msvcrt.dll | advapi32.dll) ;;
    *)
        echo "kestrovane.exe needs $dll, which does not come with Windows" >&2
        failures=$((failures + 1))
        ;;
    esac
done

size=$(stat -c %s "$program")
if [ "$size" -ge 1048576 ]; then
    echo "kestrovane.exe is $size bytes, not under 1 MiB" >&2
    failures=$((failures + 1))
fi
exit "$failures"
