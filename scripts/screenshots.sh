#!/usr/bin/env bash
# Renders the converter's windows, in English and in Russian, to PNG files in docs/ (offscreen,
# on the bundled sample data).
source "$(dirname "$0")/setup.sh"

install_missing_packages
build_tree "$repo_root/build" -DCMAKE_BUILD_TYPE=Release -DTOOLS_TESTS=OFF -DTOOLS_BENCH=OFF
"$repo_root/build/tools/window_screenshots" "$repo_root/docs"
