#!/bin/sh
# Builds the conversion benchmark in Release and runs it; arguments go to convert_bench
# (--size-mb N, --runs N, --folder DIR). Then, where build-windows holds the Windows build, the
# same recording converted by both builds' tarvex-cli side by side (bench/compare-windows.sh).
# Run from the repository root. Exit status 1 when a target is missed.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOOLS_TESTS=OFF
ninja -C build-bench convert_bench make_sample_recording tarvex-cli
status=0
build-bench/bench/convert_bench "$@" || status=$?
if [ "$status" -gt 1 ]; then
    exit "$status"
fi
compare=""
while [ $# -gt 0 ]; do
    case "$1" in
        --size-mb | --runs) compare="$compare $1 $2"; shift 2 ;;
        *) shift ;;
    esac
done
echo
# shellcheck disable=SC2086
bench/compare-windows.sh $compare || status=1
exit "$status"
