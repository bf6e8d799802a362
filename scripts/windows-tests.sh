#!/usr/bin/env bash
# Cross-builds the cores, both command-line programs and the test suites for Windows with
# MinGW-w64 (warnings as errors), runs the suites under Wine, then makes the NSIS installer and
# installs it silently under Wine, converts the sample with the installed tarvex-cli.exe and
# uninstalls it. Usage: scripts/windows-tests.sh [BUILD_FOLDER] (default build-windows).
set -euo pipefail
source "$(dirname "$0")/setup.sh"

install_packages g++-mingw-w64-x86-64-posix wine64 wine nsis
install_missing_packages

folder="$(realpath -m "${1:-$repo_root/build-windows}")"
# A Wine prefix of our own, made fresh; the messages Wine prints about itself are left out.
export WINEPREFIX="$folder/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$folder"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1
    wineserver --wait  # the prefix is made in the background
fi
wineserver --persistent=300 >/dev/null 2>&1 &
trap 'wineserver --kill >/dev/null 2>&1 || true' EXIT

build_tree "$folder" -DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTOOLS_WERROR=ON -DTOOLS_UI=OFF -DTOOLS_BENCH=OFF
ctest --test-dir "$folder" --output-on-failure --parallel 2

# The installer: installed silently, used, and uninstalled.
(cd "$folder" && cpack -G NSIS)
installer="$(ls "$folder"/kv-service-tools-*-win64.exe)"
target='C:\kv-service-tools'
target_unix="$WINEPREFIX/drive_c/kv-service-tools"
rm -rf "$target_unix"
wine "$installer" /S "/D=$target"
work="$(mktemp -d)"
cp "$target_unix/samples/KV_ECU.cfg" "$target_unix/samples/sample.osc" "$work/"
(cd "$work" && LC_ALL=en_US.UTF-8 wine "$target_unix/tarvex-cli.exe" convert -n sample.osc)
cmp "$work/sample.csv" "$repo_root/tests/converter/cli/golden/sample-english.csv"
echo "installed tarvex-cli.exe converted the sample byte for byte"
wine "$target_unix/Uninstall.exe" /S
for i in $(seq 1 50); do
    [ ! -e "$target_unix/tarvex-cli.exe" ] && break
    sleep 0.2
done
if [ -e "$target_unix/tarvex-cli.exe" ]; then
    echo "the uninstaller left $target_unix/tarvex-cli.exe" >&2
    exit 1
fi
rm -rf "$work"
echo "installer: installed, converted and uninstalled"
