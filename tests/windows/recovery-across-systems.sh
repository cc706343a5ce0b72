#!/usr/bin/env bash
# Recovery pieces made by one build are those of the other: the same file split with
# --recovery=2 by kestrovane-cli.exe under Wine (our own GF(2^8) arithmetic) and by the Linux
# kestrovane-cli (libisal's) gives the same files byte for byte; a set made under Wine, two of
# its files lost, is joined on Linux, and a set made on Linux, two of its files lost, is joined
# and repaired under Wine.
#   recovery-across-systems.sh WINE-RUN WINE-FOLDER KESTROVANE-CLI.EXE LINUX-KESTROVANE-CLI
set -euo pipefail
export LC_ALL=C
wineRun="$1"
folder="$(mkdir -p "$2" && cd "$2" && pwd)"
windowsProgram="$3"
linuxProgram="$4"

"$wineRun" "$folder" cmd /c exit >/dev/null 2>&1 || true  # the prefix, made once
prefix="$folder/prefix"
work="kv-recovery-$$"
root="$prefix/drive_c/$work"
mkdir -p "$root/wine" "$root/linux"
cleanup() { rm -rf "$root"; }
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    cat "$root/err" >&2 2>/dev/null || true
    exit 1
}
underWine() { "$wineRun" "$folder" "$windowsProgram" "$@" >"$root/out" 2>"$root/err"; }
onLinux() { "$linuxProgram" "$@" >"$root/out" 2>"$root/err"; }

# 3,000,000 bytes: three pieces, the last a short one; with two recovery pieces, five files.
head -c 3000000 /dev/urandom >"$root/report.doc"
recovery1="report.doc Recovery 1 of 2 for 3000000 bytes"
recovery2="report.doc Recovery 2 of 2 for 3000000 bytes"

underWine --output-dir="C:\\$work\\wine" split --recovery=2 "C:\\$work\\report.doc" || fail "the split under Wine"
onLinux --output-dir="$root/linux" split --recovery=2 "$root/report.doc" || fail "the split on Linux"
made="$root/wine/Kestrovane1"
madeOnLinux="$root/linux/Kestrovane1"
for name in "report.doc Disk 1" "report.doc Disk 2" "report.doc Disk 3" "$recovery1" "$recovery2" report.doc.sha256; do
    cmp -s "$made/$name" "$madeOnLinux/$name" || fail "$name differs between the two builds"
done

# Under Wine's set, on Linux: piece 2 and recovery piece 1 lost.
rm -- "$made/report.doc Disk 2" "$made/$recovery1"
onLinux join "$made/report.doc" || fail "the join on Linux of the set made under Wine"
cmp -s "$made/report.doc" "$root/report.doc" || fail "the join on Linux gave another file"
grep -qx "report.doc Disk 2 was rebuilt from the recovery pieces" "$root/out" || fail "the join did not say what it rebuilt"

# The Linux set, under Wine: the last diskette lost (piece 3, the marker, the checksum file),
# and recovery piece 2.
rm -- "$madeOnLinux/report.doc Disk 3" "$madeOnLinux/report.doc" "$madeOnLinux/report.doc.sha256"
underWine join "C:\\$work\\linux\\Kestrovane1\\report.doc Disk 1" || fail "the join under Wine of the set made on Linux"
cmp -s "$madeOnLinux/report.doc" "$root/report.doc" || fail "the join under Wine gave another file"
: >"$madeOnLinux/report.doc"  # the marker again
rm -- "$madeOnLinux/$recovery2"
underWine repair "C:\\$work\\linux\\Kestrovane1\\report.doc" || fail "the repair under Wine of the set made on Linux"
for name in "report.doc Disk 3" "$recovery2" report.doc.sha256; do
    cmp -s "$madeOnLinux/$name" "$made/$name" || fail "$name written back under Wine is not the one first made"
done
(cd "$madeOnLinux" && sha256sum --quiet --strict -c report.doc.sha256) || fail "the repaired set does not pass sha256sum -c"
echo "the recovery pieces of both builds are the same, and each rebuilds the other's set"
