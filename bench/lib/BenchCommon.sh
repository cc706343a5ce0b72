# What the benchmark scripts beside this folder share: their messages, sizes read from the
# command line, the Release build they time, and the figures they print. Sourced; the script
# sets BenchName (its name in messages), repo and buildDir first.
# shellcheck shell=bash disable=SC2154,SC2034

Fail() {
    echo "$BenchName: $*" >&2
    exit 1
}

Progress() {
    echo "$BenchName: $*" >&2
}

# A count of bytes, with a suffix K, M or G counting in 1024s.
BytesFrom() {
    local text=$1
    [[ $text =~ ^[0-9]+[KMG]?$ ]] || Fail "not a size in bytes: $text"
    case $text in
        *K) echo $((${text%K} * 1024)) ;;
        *M) echo $((${text%M} * 1024 * 1024)) ;;
        *G) echo $((${text%G} * 1024 * 1024 * 1024)) ;;
        *) echo "$text" ;;
    esac
}

# The options every benchmark takes: --quick, --size BYTES, --runs N and --help, whose text is
# the comment at the top of the script ($0). Sets size and runs, which the script set to its
# defaults first.
ParseBenchOptions() {
    while (($# > 0)); do
        case $1 in
            --quick) size=$QuickSize; runs=2 ;;
            --size) (($# >= 2)) || Fail "--size needs a value"; size=$(BytesFrom "$2"); shift ;;
            --runs) (($# >= 2)) || Fail "--runs needs a value"; [[ $2 =~ ^[1-9][0-9]*$ ]] || Fail "not a count: $2"
                    runs=$2; shift ;;
            -h|--help) BenchUsage; exit 0 ;;
            *) BenchUsage >&2; exit 2 ;;
        esac
        shift
    done
}

BenchUsage() {
    sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'
}

# A scratch folder in buildDir named after $1, removed on every way out: sets work.
MakeScratchFolder() {
    work=$(mktemp -d "$buildDir/$1.XXXXXX")
    trap 'rm -rf -- "$work"' EXIT
    trap 'exit 130' INT TERM
}

# $size random bytes at $source, on the disk, where the work folder has room for three times
# that besides: the source, a set and what is made of it.
MakeRandomSource() {
    local available
    available=$(df --output=avail -B1 "$work" | tail -n 1 | tr -d ' ')
    ((available > 3 * size + 64 * 1024 * 1024)) || Fail "$work needs room for three times $size bytes"
    Progress "making a source of $size random bytes in $work"
    head -c "$size" /dev/urandom >"$source"
    [[ $(stat -c %s "$source") == "$size" ]] || Fail "the source came out short"
    sync
}

# Builds the targets named (Release, no sanitizers, no tests, no window) in buildDir; on failure
# shows the end of the log and stops.
BuildForBench() {
    mkdir -p "$buildDir"
    local buildLog=$buildDir/bench-build.log
    Progress "building in $buildDir (log: $buildLog)"
    if ! { cmake -S "$repo" -B "$buildDir" -DCMAKE_BUILD_TYPE=Release -DKESTROVANE_SANITIZE=OFF \
               -DKESTROVANE_TESTS=OFF -DKESTROVANE_GUI=OFF \
           && cmake --build "$buildDir" --parallel --target "$@"; } >"$buildLog" 2>&1; then
        tail -n 30 "$buildLog" >&2
        Fail "the build failed"
    fi
}

# The median of the numbers on standard input, one a line.
Median() {
    sort -g | awk '{ v[NR] = $1 } END { printf "%.6f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

Ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else printf "n/a" }'
}

# "met" when $1 <= $2.
Verdict() {
    if awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; then echo met; else echo MISSED; fi
}
