#!/usr/bin/env bash
# Sets everything up, converts the bundled sample recording with the bundled configuration,
# and shows where the table is and how it begins.
source "$(dirname "$0")/setup.sh"

install_missing_packages
build_tree "$repo_root/build" -DCMAKE_BUILD_TYPE=Release -DTOOLS_TESTS=OFF -DTOOLS_BENCH=OFF

work="$repo_root/build/sample"
mkdir -p "$work"
cp "$repo_root/data/KV_ECU.cfg" "$repo_root/data/sample.osc" "$work/"
cd "$work"
"$repo_root/build/converter/cli/tarvex-cli" convert --line-numbers sample.osc
echo
echo "Table: $work/sample.csv"
echo "First lines (the table is Windows-1252 text; shown here converted for the terminal):"
head -n 12 sample.csv | iconv -f WINDOWS-1252 -t UTF-8
