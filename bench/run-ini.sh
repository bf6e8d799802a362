#!/bin/sh
# Builds the INI benchmark in Release and runs it; arguments go to ini_bench (--runs N). Run
# from the repository root.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOOLS_TESTS=OFF
ninja -C build-bench ini_bench
exec build-bench/bench/ini_bench "$@"
