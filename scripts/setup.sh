# Sourced by the other scripts: installs the Debian packages the build needs when any is
# missing (with sudo when not root), then configures and builds into the folder given.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# install_packages PACKAGE...: installs those of the Debian packages that are missing.
install_packages() {
    local missing=()
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return
    fi
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The packages the build and its tests need (pkg-config finds ISA-L).
install_missing_packages() {
    install_packages cmake ninja-build g++ pkg-config libgtest-dev qt6-base-dev qt6-svg-dev \
        qt6-translations-l10n fonts-dejavu-core libisal-dev zlib1g-dev strace
}

# debian_source PACKAGE=VERSION: downloads Debian's source package into the current folder,
# adding a deb-src entry for the archive the system already uses when there is none.
debian_source() {
    if apt-get source --download-only "$1" >/dev/null 2>&1; then
        return
    fi
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" tee /etc/apt/sources.list.d/debian-source.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    "${sudo[@]}" apt-get update -q
    apt-get source --download-only "$1"
}

# build_tree FOLDER [cmake options...]
build_tree() {
    local folder="$1"
    shift
    cmake -S "$repo_root" -B "$folder" -G Ninja "$@"
    # One job per core: ninja's own default (cores + 2) overloads a small CI machine.
    cmake --build "$folder" --parallel "$(nproc)"
}
