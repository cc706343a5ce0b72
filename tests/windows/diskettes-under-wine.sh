#!/usr/bin/env bash
# kestrovane-cli.exe split, join and verify --diskettes=A: under Wine, with A: a floppy drive
# (the registry's HKLM\Software\Wine\Drives says so) whose diskette is a folder of its own,
# swapped between the questions as a person swaps diskettes: first no diskette in the drive at
# all, then a split stopped and run again, another set's diskette, a join stopped and run again,
# a check, a split with a recovery diskette and a join that rebuilds a diskette it never saw, a
# hard disk given as the drive, Ctrl-C at a question, and a FAT diskette image that tells no
# free space (mounted with fusefat where it can be). A file of three full pieces needs
# a fourth 1.44 MB diskette for its checksum file, and the count says so from the first question.
# The prefix is one of its own: Wine reads the drives' types when its server starts, and the
# server of a prefix other tests use is not to be ended.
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
mkdir -p "$prefix/drive_c/$work/copy" "$prefix/drive_c/$work/check"
cleanup() {
    exec 3>&- 2>/dev/null || true
    if [ -n "${running:-}" ] && kill -0 "$running" 2>/dev/null; then
        kill -KILL "$running" 2>/dev/null || true
    fi
    fusermount -u "$scratch/fat" 2>/dev/null || true
    rm -f "$prefix/dosdevices/a:"
    rm -rf "$scratch" "$prefix/drive_c/$work"
}
trap cleanup EXIT
WINEPREFIX="$prefix" WINEDEBUG=-all wine reg add 'HKLM\Software\Wine\Drives' /v a: /d floppy /f >/dev/null
WINEPREFIX="$prefix" wineserver -k || true  # the next program starts a server that reads the type
WINEPREFIX="$prefix" wineserver -w
mkdir "$scratch/d1" "$scratch/d2" "$scratch/d3" "$scratch/d4"
ln -sfn "$scratch/none" "$prefix/dosdevices/a:"  # no diskette in the drive
head -c $((3 * 1457644)) /dev/urandom >"$prefix/drive_c/$work/report.doc"

fail() {
    echo "FAILED: $*" >&2
    echo "--- what the program said:" >&2
    cat "$scratch/err" >&2 || true
    exit 1
}
said() { grep -qF -- "$1" "$scratch/err" || fail "it did not say: $1"; }
holds() { [ "$(ls "$scratch/$1" | tr '\n' '|')" = "$2" ] || fail "$1 holds: $(ls "$scratch/$1" | tr '\n' '|')"; }

# Runs the program with the questions answered one at a time, as the k-th argument says: a
# diskette (a folder of the scratch folder, or "none") put into the drive before Enter, or an
# answer typed as it is (y, n, q). "--" ends the answers; the program's arguments follow. After
# the last answer the input ends.
answering() {
    local arguments=("$@") answers=() k
    while [ "${arguments[0]}" != "--" ]; do answers+=("${arguments[0]}"); arguments=("${arguments[@]:1}"); done
    arguments=("${arguments[@]:1}")
    rm -f "$scratch/answers" "$scratch/err"
    mkfifo "$scratch/answers"
    "$wineRun" "$folder" "$program" "${arguments[@]}" <"$scratch/answers" >"$scratch/out" 2>"$scratch/err" &
    running=$!
    exec 3>"$scratch/answers"
    for k in "${!answers[@]}"; do
        WaitForQuestion "$((k + 1))" || break
        case "${answers[$k]}" in
        y | n | q) echo "${answers[$k]}" >&3 ;;
        *) ln -sfn "$scratch/${answers[$k]}" "$prefix/dosdevices/a:" && echo >&3 ;;
        esac
    done
    exec 3>&-
    local status=0
    wait "$running" || status=$?
    running=""
    return "$status"
}
# Until the program has asked its n-th question (at most a minute); false when it ended first.
WaitForQuestion() {
    for _ in $(seq 1 600); do
        [ "$(grep -o 'q to stop) ' "$scratch/err" 2>/dev/null | wc -l)" -ge "$1" ] && return 0
        kill -0 "$running" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# An empty drive, then diskette 1 of 4, then q.
answering none d1 q -- split --diskettes=A: "C:\\$work\\report.doc" && fail "the stopped split succeeded"
said 'A: holds no diskette: insert diskette 1 of 4'
said 'Diskette 1 of 4: report.doc Disk 1, read back and checked; label it: report.doc 1 of 4'
said 'kestrovane-cli: stopped at diskette 2 of 4'
holds d1 'report.doc Disk 1|'
# Run again: diskette 1 is taken as done, the others are written; the count holds throughout.
answering d1 d2 d3 d4 -- split --diskettes=A: "C:\\$work\\report.doc" || fail "the split failed"
said 'Diskette 1 of 4: report.doc Disk 1, read back and checked (there already); label it: report.doc 1 of 4'
said 'Diskette 4 of 4: report.doc.sha256, read back and checked; label it: report.doc 4 of 4'
grep -qF 'The set of report.doc is on 4 diskettes' "$scratch/out" || fail "the status: $(cat "$scratch/out")"
holds d3 'report.doc|report.doc Disk 3|'
holds d4 'report.doc.sha256|'

# Another set's diskette: its piece of the same name goes only once the person says so.
mkdir "$scratch/other"
head -c 1457644 /dev/urandom >"$scratch/other/report.doc Disk 1"
answering other n q -- split --diskettes=A: "C:\\$work\\report.doc" && fail "the stopped split succeeded"
said 'A: holds report.doc Disk 1 of another set: replace it? (y/n, q to stop)'
cmp -s "$scratch/other/report.doc Disk 1" "$scratch/d1/report.doc Disk 1" && fail "the other set's piece was replaced"
answering other y q -- split --diskettes=A: "C:\\$work\\report.doc" && fail "the stopped split succeeded"
cmp "$scratch/other/report.doc Disk 1" "$scratch/d1/report.doc Disk 1" || fail "the other set's piece was not replaced"

# A join stopped after two diskettes keeps what it read; the next asks only for the rest.
answering d4 d1 q -- join --diskettes=A: "C:\\$work\\copy\\report.doc" && fail "the stopped join succeeded"
said 'Kept beside report.doc for the next join from diskettes, which asks only for the others: report.doc (gathered) Disk 1'
answering d4 d2 d3 -- join --diskettes=A: "C:\\$work\\copy\\report.doc" || fail "the join failed"
said 'report.doc Disk 1: kept by a join before, and checked'
said 'Insert a diskette with report.doc Disk 2 and 3 (2 still needed) into A:'
cmp "$prefix/drive_c/$work/report.doc" "$prefix/drive_c/$work/copy/report.doc" || fail "the join differs"
[ "$(ls "$prefix/drive_c/$work/copy")" = "report.doc" ] || fail "left beside the file: $(ls "$prefix/drive_c/$work/copy")"

# A check from the diskettes, with diskette 2 gone bad: named, and nothing written.
cp -r "$scratch/d2" "$scratch/bad2"
printf 'X' | dd of="$scratch/bad2/report.doc Disk 2" bs=1 seek=1000 conv=notrunc 2>/dev/null
answering d4 d1 bad2 d3 -- verify --diskettes=A: "C:\\$work\\check\\report.doc" && fail "the check of a bad set passed"
said 'kestrovane-cli: report.doc Disk 2 does not match report.doc.sha256 (diskette 2)'
grep -qF '2 of 3 pieces match report.doc.sha256' "$scratch/out" || fail "the check's status: $(cat "$scratch/out")"
[ -z "$(ls "$prefix/drive_c/$work/check")" ] || fail "the check wrote: $(ls "$prefix/drive_c/$work/check")"

# With a recovery diskette: counted from the first question, and standing in for diskette 2,
# which the join never sees.
mkdir "$scratch/r1" "$scratch/r2" "$scratch/r3" "$scratch/r4" "$scratch/r5" "$prefix/drive_c/$work/rcopy"
answering r1 r2 r3 r4 r5 -- split --diskettes=A: --recovery=1 "C:\\$work\\report.doc" || fail "the split with a recovery diskette failed"
said 'Insert diskette 1 of 5 into A:'
said 'Diskette 5 of 5 (recovery diskette 1 of 1): report.doc Recovery 1 of 1 for 4372932 bytes, read back and checked; label it: report.doc 5 of 5 (recovery 1 of 1)'
holds r5 'report.doc Recovery 1 of 1 for 4372932 bytes|'
# Into the empty file copied from the last diskette, which the join holds and replaces.
: >"$prefix/drive_c/$work/rcopy/report.doc"
answering r4 r1 r3 r5 -- join --diskettes=A: "C:\\$work\\rcopy\\report.doc" || fail "the join with a recovery diskette failed"
grep -qxF 'report.doc Disk 2 was rebuilt from the recovery pieces' <(tr -d '\r' <"$scratch/out") \
    || fail "the join's status: $(cat "$scratch/out")"
cmp "$prefix/drive_c/$work/report.doc" "$prefix/drive_c/$work/rcopy/report.doc" || fail "the rebuilt join differs"

# A hard disk given as the drive: refused, and nothing written on it.
answering d1 -- split --diskettes=C: "C:\\$work\\report.doc" && fail "a split onto a hard disk succeeded"
said 'C: is no diskette drive: name the diskette drive by its letter, as A:'
[ ! -e "$prefix/drive_c/report.doc Disk 1" ] || fail "a piece was written onto C:"

# Ctrl-C while the question waits for its answer ends the run at once.
rm -f "$scratch/answers" "$scratch/err"
mkfifo "$scratch/answers"
"$wineRun" "$folder" "$program" split --diskettes=A: "C:\\$work\\report.doc" <"$scratch/answers" >"$scratch/out" \
    2>"$scratch/err" &
running=$!
exec 3>"$scratch/answers"
WaitForQuestion 1 || fail "no question was asked"
kill -INT "$running"
for _ in $(seq 1 100); do kill -0 "$running" 2>/dev/null || break; sleep 0.1; done
kill -0 "$running" 2>/dev/null && fail "Ctrl-C did not end the wait for an answer"
wait "$running" && fail "the interrupted split succeeded"
running=""
exec 3>&-
said 'kestrovane-cli: interrupted at diskette 1 of 4'

# A FAT diskette image that tells no free space (fusefat): the write finds it full, and it
# holds nothing of the attempt afterwards.
tools="PATH=$PATH:/sbin:/usr/sbin"
mkdir "$scratch/fat"
if env "$tools" mkfs.fat -C -F 12 "$scratch/fat.img" 1440 >/dev/null 2>&1 \
    && fusefat -o rw+ "$scratch/fat.img" "$scratch/fat" >/dev/null 2>&1; then
    head -c $(((2847 - 977) * 512)) /dev/zero >"$scratch/fat/old.txt"
    head -c 500000 /dev/urandom >"$prefix/drive_c/$work/small.doc"
    answering fat q -- split --diskettes=A: "C:\\$work\\small.doc" && fail "the stopped split succeeded"
    said 'Diskette 1 is full (small.doc.sha256 did not fit): insert an empty one'
    holds fat 'old.txt|'
    fusermount -u "$scratch/fat"
else
    echo "NOTE: fusefat cannot mount a diskette image here: the full FAT diskette is left out"
fi
echo "split, join and check through the diskettes in A: under Wine, stopped and run again"
