#!/usr/bin/env bash
# kestrovane-cli.exe split and join --diskettes=A: under Wine, with A: a floppy drive (the
# registry's HKLM\Software\Wine\Drives says so) whose diskette is a folder of its own, swapped
# between the questions as a person swaps diskettes; first with no diskette in the drive at all.
# The prefix is one of its own: Wine reads the drives' types when its server starts, and the
# server of a prefix other tests use is not to be ended.
# A file of three full pieces would need a fourth 1.44 MB diskette for its checksum file; a
# folder has room for it beside the last piece.
#   diskettes-under-wine.sh WINE-RUN WINE-FOLDER KESTROVANE-CLI.EXE
set -euo pipefail
export LC_ALL=C
wineRun="$1"
folder="$(mkdir -p "$2" && cd "$2" && pwd)"
program="$3"

"$wineRun" "$folder" cmd /c exit >/dev/null 2>&1 || true  # the prefix, made once
prefix="$folder/prefix"
scratch="$(mktemp -d)"
work="kv-diskettes-$$"
mkdir -p "$prefix/drive_c/$work/copy"
cleanup() {
    rm -f "$prefix/dosdevices/a:"
    rm -rf "$scratch" "$prefix/drive_c/$work"
}
trap cleanup EXIT
WINEPREFIX="$prefix" WINEDEBUG=-all wine reg add 'HKLM\Software\Wine\Drives' /v a: /d floppy /f >/dev/null
WINEPREFIX="$prefix" wineserver -k || true  # the next program starts a server that reads the type
WINEPREFIX="$prefix" wineserver -w
mkdir "$scratch/d1" "$scratch/d2" "$scratch/d3"
ln -sfn "$scratch/none" "$prefix/dosdevices/a:"  # no diskette in the drive
head -c $((3 * 1457644)) /dev/urandom >"$prefix/drive_c/$work/report.doc"

fail() {
    echo "FAILED: $*" >&2
    echo "--- what the program said:" >&2
    cat "$scratch/err" >&2 || true
    exit 1
}

# Runs the program with the answers given one at a time: before answer k the diskette named
# by the k-th argument (a folder, or "none") goes into the drive.
answering() {
    local arguments=("$@") diskettes=() k
    while [ "${arguments[0]}" != "--" ]; do diskettes+=("${arguments[0]}"); arguments=("${arguments[@]:1}"); done
    arguments=("${arguments[@]:1}")
    rm -f "$scratch/answers" "$scratch/err"
    mkfifo "$scratch/answers"
    "$wineRun" "$folder" "$program" "${arguments[@]}" <"$scratch/answers" >"$scratch/out" 2>"$scratch/err" &
    local running=$!
    exec 3>"$scratch/answers"
    for k in "${!diskettes[@]}"; do
        for _ in $(seq 1 600); do
            [ "$(grep -o '(q to stop)' "$scratch/err" 2>/dev/null | wc -l)" -gt "$k" ] && break
            sleep 0.1
        done
        ln -sfn "$scratch/${diskettes[$k]}" "$prefix/dosdevices/a:"
        echo >&3
    done
    exec 3>&-
    wait "$running"
}

answering none d1 d2 d3 -- split --diskettes=A: "C:\\$work\\report.doc" || fail "the split failed"
grep -q 'There is no diskette in A:' "$scratch/err" || fail "the empty drive was not named"
grep -q 'report.doc.sha256 fitted beside report.doc Disk 3' "$scratch/err" || fail "the checksum file's place was not said"
[ "$(ls "$scratch/d1")" = "report.doc Disk 1" ] || fail "diskette 1 holds: $(ls "$scratch/d1")"
[ "$(ls "$scratch/d3" | tr '\n' '|')" = "report.doc|report.doc Disk 3|report.doc.sha256|" ] \
    || fail "diskette 3 holds: $(ls "$scratch/d3")"

answering d3 d2 d1 -- join --diskettes=A: "C:\\$work\\copy\\report.doc" || fail "the join failed"
cmp "$prefix/drive_c/$work/report.doc" "$prefix/drive_c/$work/copy/report.doc" || fail "the join differs"
[ "$(ls "$prefix/drive_c/$work/copy")" = "report.doc" ] || fail "left beside the file: $(ls "$prefix/drive_c/$work/copy")"
echo "split onto 3 diskettes in A: and joined back under Wine"
