#!/usr/bin/env bash
# small-disk.sh mount|unmount WINEFOLDER BYTES
# Drive S: of the test prefix (WINEFOLDER/prefix, see cmake/toolchains/wine-run) as a small tmpfs,
# so that a test under Wine can fill a disk. Mounting needs root, as CI runs; elsewhere there is
# no drive S: and the test says so and skips.
set -euo pipefail
folder="$2"
disk="$folder/small-disk"
drive="$folder/prefix/dosdevices/s:"
case "$1" in
mount)
    # The prefix first, made as every test makes it: wineboot does not end in a prefix whose
    # dosdevices folder is there before it.
    "$(dirname "$0")/../../cmake/toolchains/wine-run" "$folder" cmd /c exit >/dev/null 2>&1
    mkdir -p "$disk" "$folder/prefix/dosdevices"
    mountpoint -q "$disk" && umount "$disk"
    if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o "size=$3,mode=0777" kestrovane-small-disk "$disk" 2>/dev/null; then
        ln -sfn "$disk" "$drive"
    else
        rm -f "$drive"
        echo "no drive S: (mounting a tmpfs needs root)"
    fi
    ;;
unmount)
    rm -f "$drive"
    if mountpoint -q "$disk"; then umount "$disk"; fi
    ;;
esac
