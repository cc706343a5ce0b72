#!/usr/bin/env bash
# The benchmark of the split and the join.
#
#   bench/run-bench.sh [--quick] [--size BYTES] [--runs N]
#
# It builds kestrovane-cli, the reference program and the measuring launcher (Release, no
# sanitizers) in build-bench/ beside this folder, makes a source of random bytes in a scratch
# folder there, and times three ways of cutting it into pieces of 1,457,644 bytes and joining
# them again:
#   kestrovane-cli   split SOURCE, then join of the empty file it leaves on the desktop; the
#                    split writes the checksum file and the join checks the set against it
#   unchecked        the same split, then the join with the checksum file taken away first,
#                    as for a set cut by another tool: what the checks cost the join
#   reference        kestrovane-bench-reference: the same file calls and nothing else, no hashing
#   baseline         split -b 1457644, then sync; cat of the pieces, then sync
# After one warm-up round it runs N rounds, each command once per round and in a rotated order
# so that the machine's drift hits them alike, and prints the medians of wall, user and system
# time, the largest peak resident memory, and the ratios of kestrovane-cli to the others.
# Every output is compared byte for byte with the source outside the timed part; the scratch
# folder is removed at the end. Each run's own figures stay in build-bench/bench-results.txt.
#
#   --size BYTES   source length (default 1 GiB); a suffix K, M or G counts in 1024s
#   --runs N       timed rounds after the warm-up (default 5)
#   --quick        an 8 MiB source and 2 rounds: a check that takes seconds
# Options are read in order, so "--quick --runs 3" keeps the quick size with 3 rounds.
# KESTROVANE_BENCH_BUILD_DIR overrides the build folder.
set -euo pipefail

readonly PieceCapacity=1457644
readonly QuickSize=$((8 * 1024 * 1024))
readonly OurName=kestrovane-cli
readonly Programs=(ours unchecked reference baseline)
# What a user would do instead, as shell scripts that expand their own arguments. The pieces get
# five-digit suffixes so that the join's glob lists them in number order.
# shellcheck disable=SC2016
readonly BaselineSplit='split -b "$1" -a 5 -d -- "$2" "$3" && sync'
# shellcheck disable=SC2016
readonly BaselineJoin='cat -- "$1"* >"$2" && sync'

BenchName=run-bench
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
buildDir=${KESTROVANE_BENCH_BUILD_DIR:-$repo/build-bench}
# shellcheck source=bench/lib/BenchCommon.sh
source "$repo/bench/lib/BenchCommon.sh"
size=$((1024 * 1024 * 1024))
runs=5

ParseBenchOptions "$@"
((size > 0)) || Fail "the source must hold at least one byte (an empty file has no pieces to join)"
pieceCount=$(((size + PieceCapacity - 1) / PieceCapacity))

# --- Build ---------------------------------------------------------------------------------------
BuildForBench kestrovane-cli kestrovane-bench-reference kestrovane-bench-measure
cli=$buildDir/cli/kestrovane-cli
reference=$buildDir/bench/kestrovane-bench-reference
measure=$buildDir/bench/kestrovane-bench-measure
for program in "$cli" "$reference" "$measure"; do
    [[ -x $program ]] || Fail "the build did not make $program"
done

# --- Scratch folder, on one file system -----------------------------------------------------------
MakeScratchFolder bench-work

source=$work/source.bin
desktop=$work/desktop             # stands for the user's desktop: Kestrovane1 is made inside it
ourFolder=$desktop/Kestrovane1
referenceFolder=$work/reference
baselineFolder=$work/baseline
spentFolder=$work/spent           # the emptied outputs of finished rounds
setAside=0
results=$buildDir/bench-results.txt   # one line per timed command: program operation wall user sys rss status
commandLog=$work/command.log
mkdir -p "$desktop" "$baselineFolder" "$spentFolder"
export XDG_DESKTOP_DIR=$desktop
: >"$results"

for folder in "$desktop" "$baselineFolder"; do
    [[ $(stat -c %d "$folder") == $(stat -c %d "$work") ]] || Fail "$folder is on another file system than the source"
done
fileSystem=$(df --output=fstype,source "$work" | tail -n 1 | awk '{print $1 " on " $2}')
# The source, one program's pieces and its joined copy are on disk at once.
MakeRandomSource

# --- The commands --------------------------------------------------------------------------------
# Each command starts after a sync, so none pays for the writes of the one before it.
Timed() {
    local program=$1 operation=$2 record=$3
    shift 3
    sync
    if ! "$measure" "$work/measure.out" "$@" >"$commandLog" 2>&1; then
        cat "$commandLog" >&2
        Fail "$program $operation failed: $*"
    fi
    [[ $record == yes ]] && echo "$program $operation $(cat "$work/measure.out")" >>"$results"
    return 0
}

SplitCommand() {
    case $1 in
        ours|unchecked) Timed "$1" split "$2" "$cli" split "$source" ;;
        reference) Timed reference split "$2" "$reference" split "$source" "$referenceFolder" ;;
        baseline) Timed baseline split "$2" sh -c "$BaselineSplit" \
                      sh "$PieceCapacity" "$source" "$baselineFolder/piece." ;;
    esac
}

JoinCommand() {
    case $1 in
        ours) Timed ours join "$2" "$cli" join "$ourFolder/source.bin" ;;
        unchecked) rm -f -- "$ourFolder/source.bin.sha256"
                   Timed unchecked join "$2" "$cli" join "$ourFolder/source.bin" ;;
        reference) Timed reference join "$2" "$reference" join "$referenceFolder/source.bin" ;;
        baseline) Timed baseline join "$2" sh -c "$BaselineJoin" \
                      sh "$baselineFolder/piece." "$baselineFolder/joined" ;;
    esac
}

# --- The checks, outside the timed part ----------------------------------------------------------
# The folder that holds a program's pieces.
FolderOf() {
    case $1 in
        ours|unchecked) echo "$ourFolder" ;;
        reference) echo "$referenceFolder" ;;
        baseline) echo "$baselineFolder" ;;
    esac
}

# The pieces of one split in number order, as an array named by $2.
ListPieces() {
    local program=$1
    local -n list=$2
    list=()
    case $program in
        ours|unchecked|reference)
            local base number=1
            base=$(FolderOf "$program")/source.bin
            while [[ -f "$base Disk $number" ]]; do
                list+=("$base Disk $number")
                number=$((number + 1))
            done ;;
        baseline)
            list=("$baselineFolder"/piece.*) ;;
    esac
}

CheckSplit() {
    local program=$1 pieces
    ListPieces "$program" pieces
    ((${#pieces[@]} == pieceCount)) || Fail "$program split made ${#pieces[@]} pieces, not $pieceCount"
    local i
    for ((i = 0; i < pieceCount - 1; i++)); do
        [[ $(stat -c %s "${pieces[i]}") == "$PieceCapacity" ]] || Fail "$program split: ${pieces[i]} is not a full piece"
    done
    cat -- "${pieces[@]}" | cmp -s - "$source" || Fail "$program split: the pieces end to end are not the source"
    if [[ $program != baseline ]]; then
        local container
        container=$(FolderOf "$program")/source.bin
        [[ -f $container && ! -s $container ]] || Fail "$program split left no empty file $container"
    fi
}

CheckJoin() {
    local program=$1 joined
    joined=$(FolderOf "$program")/$([[ $program == baseline ]] && echo joined || echo source.bin)
    cmp -s -- "$joined" "$source" || Fail "$program join: $joined is not the source"
}

# The outputs are emptied and moved aside, not deleted, until the end: on a file system without
# a journal, ext4 skips inodes freed in the last dirty_expire_centisecs when it allocates a new
# one, and with each round's pieces freed every later file creation would scan past them. That
# cost grows round by round and would drown the differences being measured.
SetOutputsAside() {
    local program=$1 folder
    folder=$(FolderOf "$program")
    setAside=$((setAside + 1))
    mv -- "$folder" "$spentFolder/$setAside"
    find "$spentFolder/$setAside" -type f -exec truncate -s 0 -- {} +
    [[ $program == baseline ]] && mkdir -p "$baselineFolder"
    return 0
}

# One split and one join of one program, checked and cleared away afterwards.
RunProgram() {
    local program=$1 record=$2
    SplitCommand "$program" "$record"
    CheckSplit "$program"
    JoinCommand "$program" "$record"
    CheckJoin "$program"
    SetOutputsAside "$program"
}

Progress "warm-up round"
for program in "${Programs[@]}"; do
    RunProgram "$program" no
done
for ((round = 0; round < runs; round++)); do
    Progress "round $((round + 1)) of $runs"
    for ((k = 0; k < ${#Programs[@]}; k++)); do
        RunProgram "${Programs[(round + k) % ${#Programs[@]}]}" yes
    done
done

# --- The table -----------------------------------------------------------------------------------
# Figure of one program and operation: wall, user, sys, cpu (medians) or rss (largest).
Figure() {
    local program=$1 operation=$2 what=$3
    local rows
    rows=$(awk -v p="$program" -v o="$operation" '$1 == p && $2 == o' "$results")
    case $what in
        wall) awk '{ print $3 }' <<<"$rows" | Median ;;
        range) awk '{ print $3 }' <<<"$rows" | sort -g | awk 'NR == 1 { low = $1 } { high = $1 } END { printf "%.3f-%.3f", low, high }' ;;
        user) awk '{ print $4 }' <<<"$rows" | Median ;;
        sys) awk '{ print $5 }' <<<"$rows" | Median ;;
        cpu) awk '{ print $4 + $5 }' <<<"$rows" | Median ;;
        rss) awk '{ print $6 }' <<<"$rows" | sort -g | tail -n 1 ;;
    esac
}

Label() {
    case $1 in
        ours) echo "$OurName" ;;
        unchecked) echo "no .sha256" ;;
        *) echo "$1" ;;
    esac
}

Counted() {
    if (($1 == 1)); then echo "1 $2"; else echo "$1 $2s"; fi
}

echo "Kestrovane benchmark: source of $size bytes ($(Counted "$pieceCount" piece)), $(Counted "$runs" round) after a warm-up"
echo "File system: $fileSystem (source and pieces on the same one); times are medians, RSS the largest"
echo
printf '%-9s %-15s %10s %13s %10s %10s %10s %12s\n' operation program "wall s" "wall range" "user s" "sys s" "cpu s" "peak KiB"
for operation in split join; do
    for program in "${Programs[@]}"; do
        printf '%-9s %-15s %10.3f %13s %10.3f %10.3f %10.3f %12d\n' "$operation" "$(Label "$program")" \
            "$(Figure "$program" "$operation" wall)" "$(Figure "$program" "$operation" range)" \
            "$(Figure "$program" "$operation" user)" \
            "$(Figure "$program" "$operation" sys)" "$(Figure "$program" "$operation" cpu)" \
            "$(Figure "$program" "$operation" rss)"
    done
done
echo "(every run's figures: $results)"
echo
printf '%-37s %10s %10s\n' "ratio of $OurName to" "wall" "cpu"
for operation in split join; do
    for other in unchecked reference baseline; do
        [[ $operation == split && $other == unchecked ]] && continue
        printf '%-37s %10s %10s\n' "$operation, $other" \
            "$(Ratio "$(Figure ours "$operation" wall)" "$(Figure "$other" "$operation" wall)")" \
            "$(Ratio "$(Figure ours "$operation" cpu)" "$(Figure "$other" "$operation" cpu)")"
    done
done

# The targets: within 1.05x of the reference in wall time (the checksum's hashing runs on other
# threads beside the copy, so its cpu time is the ratio table's to show, not a target), no
# slower than the baseline in wall time, and a peak resident memory under 16 MiB.
echo
echo "targets"
if ((size <= QuickSize)); then
    echo "  (a source this small takes milliseconds: the figures show that every command works, but"
    echo "  their ratios are noise; judge the targets on a full run)"
fi
for operation in split join; do
    ourWall=$(Figure ours "$operation" wall)
    printf '  %-62s %s\n' \
        "$operation wall within 1.05x of the reference" \
        "$(Verdict "$ourWall" "$(awk -v r="$(Figure reference "$operation" wall)" 'BEGIN { print 1.05 * r }')")" \
        "$operation wall no slower than the baseline" \
        "$(Verdict "$ourWall" "$(Figure baseline "$operation" wall)")"
done
ourPeak=$(( $(Figure ours split rss) > $(Figure ours join rss) ? $(Figure ours split rss) : $(Figure ours join rss) ))
printf '  %-62s %s\n' "$OurName peak resident memory under 16 MiB ($ourPeak KiB)" \
    "$(Verdict "$ourPeak" $((16 * 1024 - 1)))"
