#!/bin/sh
# Builds the conversion benchmark in Release and runs it; arguments go to convert_bench
# (--size-mb N, --runs N, --folder DIR). Run from the repository root.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOOLS_TESTS=OFF
ninja -C build-bench convert_bench make_sample_recording
exec build-bench/bench/convert_bench "$@"
