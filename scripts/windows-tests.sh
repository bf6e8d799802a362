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
    wineboot --init </dev/null >/dev/null 2>&1
    wineserver --wait  # the prefix is made in the background
fi

build_tree "$folder" -DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTOOLS_WERROR=ON -DTOOLS_UI=OFF -DTOOLS_BENCH=OFF

# One Wine server for every program below, kept until the script ends. The first Wine program
# starts the prefix's services (services.exe, plugplay.exe, ...), which keep the output they
# inherit open: started here with their output away, they cannot hold ctest's pipes open.
trap 'wineserver --kill >/dev/null 2>&1 || true' EXIT
wineserver --persistent </dev/null >/dev/null 2>&1
if ! timeout --kill-after=10 300 wine cmd /c exit </dev/null >/dev/null 2>&1; then
    echo "windows-tests: Wine could not start the services of $WINEPREFIX" >&2
    exit 1
fi

# Every test has its own time limit; this one catches a ctest that waits for anything else.
status=0
timeout --kill-after=30 3000 ctest --test-dir "$folder" --output-on-failure --parallel 2 \
    --timeout 900 || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "windows-tests: ctest under Wine did not end within 50 minutes and was stopped" >&2
fi
if [ "$status" -ne 0 ]; then
    exit 1
fi

# in_wine SECONDS PROGRAM [ARGUMENTS...]: runs a Windows program, stopped after SECONDS.
in_wine() {
    local seconds="$1"
    shift
    if ! timeout --kill-after=10 "$seconds" wine "$@"; then
        echo "windows-tests: $(basename "$1") failed or did not end within $seconds s" >&2
        return 1
    fi
}

# The installer: installed silently, used, and uninstalled.
(cd "$folder" && cpack -G NSIS)
installer="$(ls "$folder"/kv-service-tools-*-win64.exe)"
target='C:\kv-service-tools'
target_unix="$WINEPREFIX/drive_c/kv-service-tools"
rm -rf "$target_unix"
in_wine 300 "$installer" /S "/D=$target"
work="$(mktemp -d)"
cp "$target_unix/samples/KV_ECU.cfg" "$target_unix/samples/sample.osc" "$work/"
(cd "$work" && LC_ALL=en_US.UTF-8 in_wine 120 "$target_unix/tarvex-cli.exe" convert -n sample.osc)
cmp "$work/sample.csv" "$repo_root/tests/converter/cli/golden/sample-english.csv"
echo "installed tarvex-cli.exe converted the sample byte for byte"
in_wine 300 "$target_unix/Uninstall.exe" /S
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
