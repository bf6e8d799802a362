#!/bin/sh
# Builds the window benchmark in Release and runs it; arguments go to window_bench (--size-mb N,
# --runs N). Run from the repository root.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOOLS_TESTS=OFF
ninja -C build-bench window_bench
exec build-bench/bench/window_bench "$@"
