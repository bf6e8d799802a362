#!/usr/bin/env bash
# Sets everything up, builds with warnings as errors and runs the whole test suite.
source "$(dirname "$0")/setup.sh"

install_missing_packages
build_tree "$repo_root/build-tests" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOOLS_WERROR=ON
ctest --test-dir "$repo_root/build-tests" --output-on-failure --parallel 2
