# Sourced by the Windows scripts: builds the Windows programs and tests with MinGW-w64 (warnings
# as errors) and gives them a Wine prefix of their own.
#   windows_build FOLDER        configures and builds into FOLDER; sets with_windows (ON/OFF)
#   start_wine FOLDER           the prefix FOLDER/wine-prefix, its server and services running
#   in_wine SECONDS PROGRAM...  runs a Windows program, stopped after SECONDS
#   project_version             the version set in the top CMakeLists.txt
# Qt for MinGW: TOOLS_QT_MINGW names its prefix; by default ../shared/qt6-mingw/qt beside the
# project; scripts/build-qt-mingw.sh makes one. Without it the windows are left out, and a
# message says so. ISA-L for MinGW: TOOLS_ISAL_MINGW names its prefix; by default
# scripts/build-isal-mingw.sh makes one in the build folder. Without it workbooks deflate with
# zlib, and a message says so.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_packages g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 wine fonts-wine nsis nasm
install_missing_packages

windows_build() {
    local folder="$1" qt="${TOOLS_QT_MINGW:-$repo_root/../shared/qt6-mingw/qt}"
    with_windows=OFF
    if [ -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ]; then
        with_windows=ON
        qt="$(realpath "$qt")"
    else
        echo "$(basename "$0"): no Qt for MinGW in $qt (TOOLS_QT_MINGW names one;" \
             "scripts/build-qt-mingw.sh makes one): the windows are left out" >&2
        qt=""
    fi
    # The fast deflate, built from Debian's source in seconds unless TOOLS_ISAL_MINGW names one.
    local isal="${TOOLS_ISAL_MINGW:-$folder/isal-mingw}" with_isal=ON
    if [ ! -f "$isal/lib/libisal.a" ] &&
        ! "$repo_root/scripts/build-isal-mingw.sh" "$isal" "$folder/isal-mingw-work"; then
        echo "$(basename "$0"): ISA-L for MinGW could not be built: the Windows build deflates" \
             "workbooks with zlib" >&2
        isal=""
        with_isal=OFF
    fi
    build_tree "$folder" -DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/mingw-w64-x86_64.cmake" \
        -DTOOLS_QT_MINGW="$qt" -DTOOLS_ISAL_MINGW="$isal" -DTOOLS_ISAL="$with_isal" -DCMAKE_BUILD_TYPE=Release \
        -DTOOLS_WERROR=ON -DTOOLS_UI="$with_windows" -DTOOLS_BENCH=OFF
}

start_wine() {
    # A Wine prefix of our own; the messages Wine prints about itself are left out.
    export WINEPREFIX="$1/wine-prefix" WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    "$repo_root/scripts/wine-prefix.sh" "$1"
    # One Wine server for every program, kept until the script ends. The first Wine program
    # starts the prefix's services (services.exe, plugplay.exe, ...), which keep the output they
    # inherit open: started here with their output away, they cannot hold a caller's pipes open.
    trap 'wineserver --kill >/dev/null 2>&1 || true' EXIT
    # (A server that already runs for this prefix, left by an earlier run, serves as well.)
    wineserver --persistent </dev/null >/dev/null 2>&1 || true
    if ! timeout --kill-after=10 300 wine cmd /c exit </dev/null >/dev/null 2>&1; then
        echo "$(basename "$0"): Wine could not start the services of $WINEPREFIX" >&2
        exit 1
    fi
}

in_wine() {
    local seconds="$1"
    shift
    if ! timeout --kill-after=10 "$seconds" wine "$@"; then
        echo "$(basename "$0"): $(basename "$1") failed or did not end within $seconds s" >&2
        return 1
    fi
}

project_version() {
    sed -n 's/^project(.* VERSION \([0-9.]*\).*/\1/p' "$repo_root/CMakeLists.txt"
}
