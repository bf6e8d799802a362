#!/usr/bin/env bash
# Makes BUILD_FOLDER/wine-prefix ready for the Windows programs and their tests, as
# scripts/windows-tests.sh uses it and as a by-hand ctest under Wine needs it:
#   scripts/wine-prefix.sh BUILD_FOLDER
#   WINEPREFIX=BUILD_FOLDER/wine-prefix ctest --test-dir BUILD_FOLDER
# Wine hands no QT_ variable of this machine's environment to a program, so the prefix's own
# environment gives them: fonts for the offscreen platform (it has no system fonts of its own),
# and Qt's messages and test reports on the standard error without a console. Wine's menu
# builder is switched off, so installing a program under Wine puts no entries into the Linux
# desktop's menus. Later calls change nothing.
set -euo pipefail
folder="$(realpath -m "${1:?usage: scripts/wine-prefix.sh BUILD_FOLDER}")"
export WINEPREFIX="$folder/wine-prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
ready="$WINEPREFIX/.tools-ready"
[ -f "$ready" ] && exit 0
mkdir -p "$folder"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init </dev/null >/dev/null 2>&1
    wineserver --wait  # the prefix is made in the background
fi
settings=(
    'HKCU\Environment|QT_QPA_FONTDIR|Z:\usr\share\fonts\truetype\dejavu'
    'HKCU\Environment|QT_FORCE_STDERR_LOGGING|1'
    'HKCU\Software\Wine\DllOverrides|winemenubuilder.exe|'
)
for setting in "${settings[@]}"; do
    IFS='|' read -r key name value <<<"$setting"
    wine reg add "$key" /v "$name" /d "$value" /f </dev/null >/dev/null 2>&1
done
wineserver --wait
touch "$ready"
