# Installs the Debian packages this project needs when some are missing (apt-get, via sudo when
# not root). Sourced by the scripts beside it.

BuildPackages=(cmake ninja-build g++ libgtest-dev scdoc)
GuiPackages=(qt6-base-dev fonts-dejavu-core)
TestPackages=(xvfb xauth x11-apps imagemagick locales-all)
# The .deb and its checks: dpkg-shlibdeps and dpkg-buildflags, the validators, man -l.
PackagePackages=(dpkg-dev file lintian desktop-file-utils appstream man-db groff-base)
# scripts/screenshots: the program under Xvfb, clicked with xdotool, captured with import.
ScreenshotPackages=(xvfb xauth x11-utils xdotool imagemagick)

EnsurePackages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing Debian packages: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" </dev/null
}
