#!/usr/bin/env bash
# Builds the Qt that the windows' Windows build links: qtbase (Core, Gui, Widgets, Test; the
# windows and offscreen platform plugins, the windowsvista style), static, Release, for 64-bit
# Windows with Debian's MinGW-w64, from Debian's own qt6-base source of the version of the
# system's qt6-base-dev, whose moc, uic and rcc serve as the host tools. About an hour on two
# cores, a few gigabytes of disk while it builds.
#   scripts/build-qt-mingw.sh PREFIX [WORK_FOLDER]     (work folder default: /tmp/qt-mingw-work)
# Then: TOOLS_QT_MINGW=PREFIX scripts/windows-tests.sh
set -euo pipefail
source "$(dirname "$0")/setup.sh"

if [ $# -lt 1 ]; then
    echo "usage: scripts/build-qt-mingw.sh PREFIX [WORK_FOLDER]" >&2
    exit 2
fi
prefix="$(realpath -m "$1")"
work="$(realpath -m "${2:-/tmp/qt-mingw-work}")"

install_packages dpkg-dev xz-utils cmake ninja-build g++-mingw-w64-x86-64-posix qt6-base-dev \
    qt6-base-dev-tools

version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"  # e.g. 6.4.2+dfsg-10
upstream="${version%%+*}"
source_folder="$work/qtbase-everywhere-src-$upstream"
mkdir -p "$work"

if [ ! -d "$source_folder" ]; then
    cd "$work"
    debian_source "qt6-base=$version"
    tar xf "qt6-base_${upstream}+dfsg.orig.tar.xz"

    plugin="$source_folder/src/plugins/platforms/windows"
    # Debian's source leaves out the WinTab header: the windows plugin goes without WinTab
    # tablets (pens still reach it through the Windows pointer messages).
    sed -i 's|QT_CONFIG(tabletevent)|0 /* no WinTab header in this source */|' \
        "$plugin/qwindowscontext.cpp" "$plugin/qwindowspointerhandler.cpp" \
        "$plugin/qwindowspointerhandler.h"
    sed -i 's/CONDITION QT_FEATURE_tabletevent$/CONDITION QT_FEATURE_tabletevent AND FALSE/' \
        "$plugin/CMakeLists.txt" "$plugin/../direct2d/CMakeLists.txt"
    # Without OpenGL the dynamic OpenGL switch stays on and the plugin would name GL types.
    sed -i 's/#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
        "$plugin/qwindowswindow.cpp"
fi

# The project's own MinGW toolchain file, without a Qt of its own yet.
cmake -S "$source_folder" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/mingw-w64-x86_64.cmake" -DTOOLS_QT_MINGW= \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF \
    -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_icu=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF
cmake --build "$work/build" --parallel "$(nproc)"
cmake --install "$work/build"
echo "Qt for MinGW: $prefix (TOOLS_QT_MINGW=$prefix scripts/windows-tests.sh)"
