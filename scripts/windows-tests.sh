#!/usr/bin/env bash
# Cross-builds everything for Windows with MinGW-w64 (warnings as errors): the cores, both
# command-line programs, both windows against a static Qt for MinGW, and their test suites; runs
# the suites under Wine (the windows' on the offscreen platform), then makes the NSIS installer,
# installs it silently under Wine, converts the sample with the installed programs, checks the
# suite's layout, shortcuts and file type, and uninstalls it.
#   scripts/windows-tests.sh [BUILD_FOLDER]      (default build-windows)
# Qt for MinGW: TOOLS_QT_MINGW names its prefix; by default ../shared/qt6-mingw/qt beside the
# project, else scripts/build-qt-mingw.sh makes one. Without it the windows and the installer
# are left out, and the script says so.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

install_packages g++-mingw-w64-x86-64-posix wine64 wine fonts-wine nsis
install_missing_packages

folder="$(realpath -m "${1:-$repo_root/build-windows}")"
qt="${TOOLS_QT_MINGW:-$repo_root/../shared/qt6-mingw/qt}"
with_windows=OFF
if [ -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    with_windows=ON
    qt="$(realpath "$qt")"
else
    echo "windows-tests: no Qt for MinGW in $qt (TOOLS_QT_MINGW names one;" \
         "scripts/build-qt-mingw.sh makes one): the windows and the installer are left out" >&2
    qt=""
fi

# A Wine prefix of our own, made fresh; the messages Wine prints about itself are left out.
export WINEPREFIX="$folder/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$folder"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init </dev/null >/dev/null 2>&1
    wineserver --wait  # the prefix is made in the background
fi

build_tree "$folder" -DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/mingw-w64-x86_64.cmake" \
    -DTOOLS_QT_MINGW="$qt" -DCMAKE_BUILD_TYPE=Release -DTOOLS_WERROR=ON \
    -DTOOLS_UI="$with_windows" -DTOOLS_BENCH=OFF

# One Wine server for every program below, kept until the script ends. The first Wine program
# starts the prefix's services (services.exe, plugplay.exe, ...), which keep the output they
# inherit open: started here with their output away, they cannot hold ctest's pipes open.
trap 'wineserver --kill >/dev/null 2>&1 || true' EXIT
wineserver --persistent </dev/null >/dev/null 2>&1
if ! timeout --kill-after=10 300 wine cmd /c exit </dev/null >/dev/null 2>&1; then
    echo "windows-tests: Wine could not start the services of $WINEPREFIX" >&2
    exit 1
fi

# Wine hands no QT_ variable of this machine's environment to a program, so the prefix's own
# environment gives them: fonts for the offscreen platform (it has no system fonts of its own),
# and Qt's messages and test reports on the standard error even without a console.
wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d 'Z:\usr\share\fonts\truetype\dejavu' /f \
    </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /d 1 /f </dev/null >/dev/null 2>&1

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

if [ "$with_windows" = OFF ]; then
    exit 0
fi

# The installer: installed silently, used, and uninstalled.
cmake --build "$folder" --target installer
installer="$folder/kv-service-tools-$(sed -n 's/^project(.* VERSION \([0-9.]*\).*/\1/p' "$repo_root/CMakeLists.txt")-win64.exe"
target='C:\kv-service-tools'
root="$WINEPREFIX/drive_c/kv-service-tools"
menu="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/KV Service Tools"
rm -rf "$root"
in_wine 300 "$installer" /S "/D=$target"
for file in Install.ini Uninstall.exe Manager/Manager.exe Manager/manager-cli.exe \
    kv-tarvex/kv-tarvex.exe kv-tarvex/tarvex-cli.exe kv-tarvex/KV_ECU.cfg kv-tarvex/Russian.lng \
    kv-tarvex/sample.osc kv-tarvex/Language/Russian.lng; do
    if [ ! -f "$root/$file" ]; then
        echo "windows-tests: the installer left out $file" >&2
        exit 1
    fi
done
for shortcut in Tarvex.lnk Manager.lnk Uninstall.lnk; do
    [ -f "$menu/$shortcut" ] || { echo "windows-tests: no Start-menu shortcut $shortcut" >&2; exit 1; }
done
file_type() { wine reg query 'HKCU\Software\Classes\KV.Recording\shell\open\command' /ve 2>/dev/null </dev/null || true; }
if ! file_type | grep -q -- '--folder "C:\\kv-service-tools\\kv-tarvex"'; then
    echo "windows-tests: .osc recordings do not open in the converter: $(file_type)" >&2
    exit 1
fi

# The installed window converts the sample in its own folder as the installed tarvex-cli.exe
# does, from a recording in another folder, as a double-clicked recording would be.
work="$(mktemp -d)"
trap 'rm -rf "$work"; wineserver --kill >/dev/null 2>&1 || true' EXIT
reference="$WINEPREFIX/drive_c/reference"
rm -rf "$reference" && mkdir -p "$reference"
cp "$root/kv-tarvex/sample.osc" "$work/"
cp "$root/kv-tarvex/sample.osc" "$reference/"
(cd "$root/kv-tarvex" && LC_ALL=en_US.UTF-8 in_wine 120 tarvex-cli.exe convert 'C:\reference\sample.osc')
# The window's first run opens the table as well (Launch_Excel); Wine has no program for it.
(cd "$work" && LC_ALL=en_US.UTF-8 in_wine 120 "$root/kv-tarvex/kv-tarvex.exe" -platform offscreen \
    --folder "$target\kv-tarvex" --convert sample.osc)
cmp "$work/sample.csv" "$reference/sample.csv"
rm -rf "$reference"
[ -f "$root/kv-tarvex/kv-tarvex.ini" ] || { echo "windows-tests: the converter kept no settings" >&2; exit 1; }
echo "installed kv-tarvex.exe converted the sample as tarvex-cli.exe does and kept its settings"

# The installed manager finds the suite above its folder: the converter in slot 1.
status="$(cd "$root/Manager" && in_wine 120 manager-cli.exe status)"
if ! grep -q "slot 1: kv-tarvex" <<<"$status"; then
    echo "windows-tests: the installed manager does not see the converter: $status" >&2
    exit 1
fi
echo "installed manager-cli.exe sees the converter in slot 1"

# Uninstalled: what was installed goes, the settings the converter wrote stay.
in_wine 300 "$root/Uninstall.exe" /S
for i in $(seq 1 50); do
    [ ! -e "$root/kv-tarvex/kv-tarvex.exe" ] && break
    sleep 0.2
done
for file in Install.ini Manager/Manager.exe kv-tarvex/kv-tarvex.exe kv-tarvex/KV_ECU.cfg \
    kv-tarvex/Language/Russian.lng; do
    if [ -e "$root/$file" ]; then
        echo "windows-tests: the uninstaller left $file" >&2
        exit 1
    fi
done
[ -f "$root/kv-tarvex/kv-tarvex.ini" ] || { echo "windows-tests: the uninstaller removed the settings" >&2; exit 1; }
[ ! -e "$menu" ] || { echo "windows-tests: the uninstaller left the Start-menu folder" >&2; exit 1; }
if file_type | grep -q 'kv-tarvex.exe'; then
    echo "windows-tests: the uninstaller left the .osc file type" >&2
    exit 1
fi
echo "installer: installed, converted, uninstalled"
