#!/usr/bin/env bash
# The benchmark of the recovery pieces.
#
#   bench/run-recovery-bench.sh [--quick] [--size BYTES] [--runs N]
#
# It builds kestrovane-cli and the measuring launcher (Release, no sanitizers) in build-bench/
# beside this folder, makes a source of random bytes in a scratch folder there, and times:
#   split          split SOURCE: the pieces and the checksum file, no recovery piece
#   split K=1      split --recovery=1 SOURCE
#   split K=4      split --recovery=4 SOURCE
#   join           join of the set that split K=1 wrote, every file of it there
#   rebuild join   the same join with the middle piece taken away first: the join rebuilds it
#                  from the recovery piece
#   par2 K=1       par2 create over the pieces of the split without recovery pieces, giving the
#                  same protection as K=1: blocks of 364,412 bytes (-s364412), four to a piece,
#                  so that a lost piece is four lost blocks, and four recovery blocks (-c4)
#   par2 K=4       the same with -c16, the protection of K=4
# After one warm-up round it runs N rounds, the groups of commands (each split with what it
# needs after it) in a rotated order so that the machine's drift hits them alike. It prints the
# medians of wall, user and system time and the largest peak resident memory of each command,
# as /usr/bin/time -v reports it ("Maximum resident set size"), then the ratios and whether they
# meet the targets:
#   split K=1 at most 1.2x the split, split K=4 at most 1.5x;
#   the rebuild join at most 1.5x the join;
#   split K=1 and split K=4 at least 10x faster than par2 K=1 and par2 K=4;
#   each command's peak within 16 MiB + (K + 1) pieces' buffers, K being that of the set it
#   writes or reads (0 for the split without recovery pieces).
# Every set and every joined file is checked outside the timed part; the scratch folder is
# removed at the end. Each run's own figures stay in build-bench/recovery-bench-results.txt.
#
#   --size BYTES   source length (default 200 MiB); a suffix K, M or G counts in 1024s
#   --runs N       timed rounds after the warm-up (default 5)
#   --quick        an 8 MiB source and 2 rounds: a check that takes seconds
# Options are read in order, so "--quick --runs 3" keeps the quick size with 3 rounds.
# KESTROVANE_BENCH_BUILD_DIR overrides the build folder. It needs par2 and GNU time
# (apt-get install par2 time).
set -euo pipefail

readonly PieceCapacity=1457644
# par2's blocks are a multiple of 4 bytes: 364,412 is the smallest that cuts a piece into four.
readonly Par2BlockSize=364412
readonly Par2BlocksAPiece=4
readonly QuickSize=$((8 * 1024 * 1024))
readonly Commands=(split split-k1 split-k4 join rebuild-join par2-k1 par2-k4)
readonly Groups=(plain k1-join k4 k1-rebuild par2)
# par2 in the folder of the pieces (it takes them by names relative to where it runs).
# shellcheck disable=SC2016
readonly Par2Create='cd "$1" && par2 create -qq -s"$2" -c"$3" source.bin.par2 "source.bin Disk "*'

BenchName=run-recovery-bench
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
buildDir=${KESTROVANE_BENCH_BUILD_DIR:-$repo/build-bench}
# shellcheck source=bench/lib/BenchCommon.sh
source "$repo/bench/lib/BenchCommon.sh"
size=$((200 * 1024 * 1024))
runs=5

ParseBenchOptions "$@"
pieceCount=$(((size + PieceCapacity - 1) / PieceCapacity))
# The rebuild join needs a piece to lose and another beside the recovery piece.
((pieceCount >= 2)) || Fail "the source must make at least two pieces (more than $PieceCapacity bytes)"
lostPiece=$(((pieceCount + 1) / 2))
command -v par2 >/dev/null || Fail "par2 is not installed (apt-get install par2)"
[[ -x /usr/bin/time ]] || Fail "GNU time is not installed as /usr/bin/time (apt-get install time)"

# --- Build ---------------------------------------------------------------------------------------
BuildForBench kestrovane-cli kestrovane-bench-measure
cli=$buildDir/cli/kestrovane-cli
measure=$buildDir/bench/kestrovane-bench-measure
for program in "$cli" "$measure"; do
    [[ -x $program ]] || Fail "the build did not make $program"
done

# --- Scratch folder, on one file system -----------------------------------------------------------
MakeScratchFolder recovery-bench-work

source=$work/source.bin
desktop=$work/desktop             # stands for the user's desktop: Kestrovane1 is made inside it
setFolder=$desktop/Kestrovane1
marker=$setFolder/source.bin
spentFolder=$work/spent           # the emptied sets of finished groups
setAside=0
results=$buildDir/recovery-bench-results.txt   # one line a timed command: command wall user sys peak-KiB
commandLog=$work/command.log
mkdir -p "$desktop" "$spentFolder"
export XDG_DESKTOP_DIR=$desktop
: >"$results"

fileSystem=$(df --output=fstype,source "$work" | tail -n 1 | awk '{print $1 " on " $2}')
# The source, a set with four recovery pieces and par2's files, or a set and its joined copy.
MakeRandomSource

# --- The commands --------------------------------------------------------------------------------
# Runs a command after a sync, so that it does not pay for the writes of the one before it; with
# record=yes its wall, user and system time (the launcher's) and its peak resident memory
# (/usr/bin/time -v's) go to the results.
Timed() {
    local name=$1 record=$2
    shift 2
    sync
    if ! "$measure" "$work/measure.out" /usr/bin/time -v -o "$work/time.out" "$@" >"$commandLog" 2>&1; then
        cat "$commandLog" >&2
        Fail "$name failed: $*"
    fi
    local peak
    peak=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): \([0-9]*\)$/\1/p' "$work/time.out")
    [[ -n $peak ]] || Fail "$name: /usr/bin/time -v reported no maximum resident set size"
    [[ $record == yes ]] && echo "$name $(awk '{ print $1, $2, $3 }' "$work/measure.out") $peak" >>"$results"
    return 0
}

Split() {
    local name=$1 record=$2 recoveryPieces=$3
    if ((recoveryPieces == 0)); then
        Timed "$name" "$record" "$cli" split "$source"
    else
        Timed "$name" "$record" "$cli" split --recovery="$recoveryPieces" "$source"
    fi
    CheckSet "$recoveryPieces"
}

Join() {
    Timed "$1" "$2" "$cli" join "$marker"
    cmp -s -- "$marker" "$source" || Fail "$1: $marker is not the source"
}

Par2() {
    local name=$1 record=$2 recoveryPieces=$3
    Timed "$name" "$record" sh -c "$Par2Create" sh "$setFolder" "$Par2BlockSize" \
        $((recoveryPieces * Par2BlocksAPiece))
    compgen -G "$setFolder/source.bin*.par2" >/dev/null || Fail "$name wrote no .par2 file"
}

# --- The checks, outside the timed part ----------------------------------------------------------
# The set in setFolder: the pieces end to end are the source, every piece but the last full, and
# recovery pieces 1 to K ("source.bin Recovery j of K for SIZE bytes") of a full piece each, and
# no more.
CheckSet() {
    local recoveryPieces=$1 pieces=() number
    for ((number = 1; number <= pieceCount; number++)); do
        pieces+=("$marker Disk $number")
    done
    [[ -f $marker && ! -s $marker ]] || Fail "the split left no empty file $marker"
    [[ ! -e "$marker Disk $((pieceCount + 1))" ]] || Fail "the split made more than $pieceCount pieces"
    for ((number = 0; number < pieceCount - 1; number++)); do
        [[ $(stat -c %s "${pieces[number]}") == "$PieceCapacity" ]] || Fail "${pieces[number]} is not a full piece"
    done
    cat -- "${pieces[@]}" | cmp -s - "$source" || Fail "the pieces end to end are not the source"
    local recovery
    for ((number = 1; number <= recoveryPieces; number++)); do
        recovery="$marker Recovery $number of $recoveryPieces for $size bytes"
        [[ $(stat -c %s "$recovery" 2>/dev/null) == "$PieceCapacity" ]] || Fail "$recovery is missing or not of a full piece"
    done
    local made=("$marker Recovery "*)
    [[ -e ${made[0]} ]] || made=()
    ((${#made[@]} == recoveryPieces)) || Fail "the split made ${#made[@]} recovery pieces, not $recoveryPieces"
}

# The set is emptied and moved aside, not deleted, until the end: on a file system without a
# journal, ext4 skips inodes freed in the last dirty_expire_centisecs when it allocates a new
# one, and with each group's files freed every later creation would scan past them.
SetAside() {
    setAside=$((setAside + 1))
    mv -- "$setFolder" "$spentFolder/$setAside"
    find "$spentFolder/$setAside" -type f -exec truncate -s 0 -- {} +
}

# One group: a split and what is timed on its set, checked and cleared away afterwards.
RunGroup() {
    local group=$1 record=$2
    case $group in
        plain) Split split "$record" 0 ;;
        k1-join) Split split-k1 "$record" 1
                 Join join "$record" ;;
        k4) Split split-k4 "$record" 4 ;;
        k1-rebuild) Split rebuild-split no 1
                    rm -- "$marker Disk $lostPiece"
                    Join rebuild-join "$record" ;;
        par2) Split par2-split no 0
              Par2 par2-k1 "$record" 1
              rm -f -- "$setFolder"/source.bin*.par2
              Par2 par2-k4 "$record" 4 ;;
    esac
    SetAside
}

Progress "warm-up round"
for group in "${Groups[@]}"; do
    RunGroup "$group" no
done
for ((round = 0; round < runs; round++)); do
    Progress "round $((round + 1)) of $runs"
    for ((k = 0; k < ${#Groups[@]}; k++)); do
        RunGroup "${Groups[(round + k) % ${#Groups[@]}]}" yes
    done
done

# --- The table -----------------------------------------------------------------------------------
# Figure of one command: wall, user, sys (medians), range (of wall) or peak (largest).
Figure() {
    local name=$1 what=$2 rows
    rows=$(awk -v n="$name" '$1 == n' "$results")
    case $what in
        wall) awk '{ print $2 }' <<<"$rows" | Median ;;
        range) awk '{ print $2 }' <<<"$rows" | sort -g | awk 'NR == 1 { low = $1 } { high = $1 } END { printf "%.3f-%.3f", low, high }' ;;
        user) awk '{ print $3 }' <<<"$rows" | Median ;;
        sys) awk '{ print $4 }' <<<"$rows" | Median ;;
        peak) awk '{ print $5 }' <<<"$rows" | sort -g | tail -n 1 ;;
    esac
}

# The recovery pieces of the set a command writes or reads.
RecoveryPiecesOf() {
    case $1 in
        split|par2-*) echo 0 ;;
        split-k4) echo 4 ;;
        *) echo 1 ;;
    esac
}

Label() {
    case $1 in
        split-k1) echo "split K=1" ;;
        split-k4) echo "split K=4" ;;
        rebuild-join) echo "rebuild join" ;;
        par2-k1) echo "par2 K=1" ;;
        par2-k4) echo "par2 K=4" ;;
        *) echo "$1" ;;
    esac
}

echo "Kestrovane recovery benchmark: source of $size bytes ($pieceCount pieces; the rebuild join loses piece $lostPiece), $runs rounds after a warm-up"
echo "File system: $fileSystem; times are medians, the peak resident memory (/usr/bin/time -v) the largest"
echo
printf '%-14s %10s %13s %10s %10s %12s\n' command "wall s" "wall range" "user s" "sys s" "peak KiB"
for name in "${Commands[@]}"; do
    printf '%-14s %10.3f %13s %10.3f %10.3f %12d\n' "$(Label "$name")" "$(Figure "$name" wall)" \
        "$(Figure "$name" range)" "$(Figure "$name" user)" "$(Figure "$name" sys)" "$(Figure "$name" peak)"
done
echo "(every run's figures: $results)"

# Wall-time ratio a/b of two commands, and its verdict against a most (b the slower allowed).
RatioLine() {
    local label=$1 a=$2 b=$3 most=$4
    local ratio
    ratio=$(Ratio "$(Figure "$a" wall)" "$(Figure "$b" wall)")
    printf '  %-58s %8s  %s\n' "$label" "$ratio" "$(Verdict "$ratio" "$most")"
}

echo
echo "targets (wall-time ratios)"
if ((size <= QuickSize)); then
    echo "  (a source this small takes milliseconds: the figures show that every command works, but"
    echo "  their ratios are noise; judge the targets on a full run)"
fi
RatioLine "split K=1 / split, at most 1.2" split-k1 split 1.2
RatioLine "split K=4 / split, at most 1.5" split-k4 split 1.5
RatioLine "rebuild join / join, at most 1.5" rebuild-join join 1.5
RatioLine "split K=1 / par2 K=1, at most 0.1 (10x faster)" split-k1 par2-k1 0.1
RatioLine "split K=4 / par2 K=4, at most 0.1 (10x faster)" split-k4 par2-k4 0.1
echo "targets (peak resident memory, at most 16 MiB + (K + 1) pieces of $PieceCapacity bytes)"
for name in split split-k1 split-k4 join rebuild-join; do
    recoveryPieces=$(RecoveryPiecesOf "$name")
    most=$((16 * 1024 + (recoveryPieces + 1) * PieceCapacity / 1024))
    peak=$(Figure "$name" peak)
    label=$(Label "$name")
    [[ $label == *K=* ]] || label="$label (K=$recoveryPieces)"
    printf '  %-58s %8s  %s\n' "$label, at most $most KiB" "$peak" \
        "$([[ -n $peak ]] && Verdict "$peak" "$most" || echo MISSED)"
done
