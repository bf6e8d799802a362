#!/bin/sh
# Builds the plot benchmark in Release and runs it; arguments go to plot_bench (--size-mb N,
# --runs N). Run from the repository root.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOOLS_TESTS=OFF
ninja -C build-bench plot_bench
exec build-bench/bench/plot_bench "$@"
