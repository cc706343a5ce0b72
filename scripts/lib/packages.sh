# Installs the Debian packages this project needs when some are missing (apt-get, via sudo when
# not root). Sourced by the scripts beside it.

BuildPackages=(cmake ninja-build g++ libgtest-dev scdoc libssl-dev libisal-dev)
GuiPackages=(qt6-base-dev libxcb1-dev fonts-dejavu-core)
TestPackages=(xvfb xauth x11-apps x11-utils imagemagick xdotool locales-all
              # the windows as a screen reader sees them: the accessibility bus and its client
              at-spi2-core dbus-daemon dbus-bin python3-gi gir1.2-atspi-2.0
              # a flush made slow on purpose, so that a window test of a long split is certain
              strace procps
              # the man pages as man shows them
              man-db groff-base)
# The accessibility test listens to what the screen reader Orca says of the windows.
ScreenReaderPackages=(orca)
# The window tests run once more as on a machine where a program given no session bus of its
# own autolaunches one (dbus-launch, from dbus-x11).
BusAutolaunchPackages=(dbus-x11)
# scripts/test builds with clang too (Debian's default version).
ClangPackages=(clang)
# The diskette tests: FAT12 images made with mkfs.fat, filled with mcopy, mounted with fusefat.
DisketteTestPackages=(dosfstools mtools fusefat)
# The .deb and its checks: dpkg-shlibdeps and dpkg-buildflags, the validators, man -l.
PackagePackages=(dpkg-dev file lintian desktop-file-utils appstream man-db groff-base)
# scripts/screenshots: the program under Xvfb, clicked with xdotool, captured with import; its
# flushes made slow with strace while the progress window is taken.
ScreenshotPackages=(xvfb xauth x11-utils xdotool imagemagick strace procps)
# The 32-bit Windows programs: the mingw-w64 cross compiler, Wine (its 32-bit half is an i386
# package) to run their tests, and GoogleTest's source to build it for them.
WindowsPackages=(g++-mingw-w64-i686 wine wine32:i386 googletest)

EnsurePackages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    # A package named with its architecture (wine32:i386) needs that architecture in dpkg's list
    # before the update that fetches its index.
    local architecture
    for architecture in $(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\(.*\)$/\1/p' | sort -u); do
        if [ "$architecture" != "$(dpkg --print-architecture)" ] \
           && ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
            "${sudo[@]}" dpkg --add-architecture "$architecture"
        fi
    done
    echo "Installing Debian packages: ${missing[*]}"
    UpdatePackageLists "${sudo[@]}"
    # Another apt-get or dpkg may hold dpkg's lock a while (on a fresh desktop, the unattended
    # upgrades): apt-get waits for it, saying for whom, rather than failing at once.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$LockWaitSeconds" \
        install -y -qq "${missing[@]}" </dev/null
}

# How long an install waits for another apt-get or dpkg to let go of its locks.
LockWaitSeconds=1800

# apt-get update, run through the command words given (sudo), waiting while another apt-get
# holds the package lists' lock: DPkg::Lock::Timeout covers dpkg's locks, not that one.
UpdatePackageLists() {
    local waited=0 output
    until output="$("$@" env DEBIAN_FRONTEND=noninteractive apt-get update -qq 2>&1)"; do
        if ! grep -q 'Could not get lock' <<<"$output" || [ "$waited" -ge "$LockWaitSeconds" ]; then
            printf '%s\n' "$output" >&2
            return 1
        fi
        [ "$waited" -gt 0 ] || echo "Waiting for another apt-get to let go of the package lists' lock" >&2
        sleep 5
        waited=$((waited + 5))
    done
    [ -z "$output" ] || printf '%s\n' "$output" >&2
}
