#!/usr/bin/env bash
# Renders the converter's windows, in English and in Russian, and the manager's window (one
# slot, several slots, Russian) to PNG files in docs/ (offscreen, on the bundled sample data and
# a sample suite).
source "$(dirname "$0")/setup.sh"

install_missing_packages
build_tree "$repo_root/build" -DCMAKE_BUILD_TYPE=Release -DTOOLS_TESTS=OFF -DTOOLS_BENCH=OFF
suite="$(mktemp -d)"
trap 'rm -rf "$suite"' EXIT
"$repo_root/scripts/make-sample-suite.sh" "$suite/suite" > /dev/null
"$repo_root/build/tools/window_screenshots" "$repo_root/docs" "$suite/suite"
