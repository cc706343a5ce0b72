# Installs the Debian packages this project needs when some are missing (apt-get, via sudo when
# not root). Sourced by the scripts beside it.

BuildPackages=(cmake ninja-build g++ libgtest-dev)
GuiPackages=(qt6-base-dev fonts-dejavu-core)
TestPackages=(xvfb xauth x11-apps imagemagick locales-all)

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
