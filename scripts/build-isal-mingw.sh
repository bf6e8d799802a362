#!/usr/bin/env bash
# Builds ISA-L, the fast deflate the Linux build takes from Debian's libisal-dev, for 64-bit
# Windows: a static library from Debian's own source of the same version, assembled with nasm
# and compiled with Debian's MinGW-w64, in seconds. The Windows build links it when it is there.
#   scripts/build-isal-mingw.sh PREFIX [WORK_FOLDER]     (work folder default: /tmp/isal-mingw-work)
# PREFIX then holds lib/libisal.a and include/isa-l/*.h.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

if [ $# -lt 1 ]; then
    echo "usage: scripts/build-isal-mingw.sh PREFIX [WORK_FOLDER]" >&2
    exit 2
fi
prefix="$(realpath -m "$1")"
work="$(realpath -m "${2:-/tmp/isal-mingw-work}")"

install_packages dpkg-dev nasm make gcc-mingw-w64-x86-64-posix libisal-dev

version="$(dpkg-query -W -f='${Version}' libisal-dev)"  # e.g. 2.30.0-5
upstream="${version%%-*}"
source_folder="$work/libisal-$upstream"
mkdir -p "$work"
if [ ! -d "$source_folder" ]; then
    (cd "$work" && debian_source "libisal=$version" && dpkg-source -x "libisal_$version.dsc" >/dev/null)
fi

make -C "$source_folder" -f Makefile.unx arch=mingw AS=nasm CC=x86_64-w64-mingw32-gcc-posix \
    AR=x86_64-w64-mingw32-ar have_threads=n lib >/dev/null
mkdir -p "$prefix/lib" "$prefix/include/isa-l"
cp "$source_folder/bin/isa-l.a" "$prefix/lib/libisal.a"
cp "$source_folder"/include/*.h "$prefix/include/isa-l/"
echo "ISA-L for MinGW: $prefix ($version)"
