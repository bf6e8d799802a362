#!/usr/bin/env bash
# The same recording converted by this build's tarvex-cli and by the Windows build's
# tarvex-cli.exe under Wine on the same machine, as a table and as a workbook, side by side:
# wall and CPU time (best of the runs by CPU), peak memory, and the Windows build's CPU against
# this build's (target for the workbook: at most 1.3 times). Wine's own start, timed on
# "tarvex-cli.exe --version", is taken off the Windows CPU time; the wall time keeps it. Run by bench/run.sh after its
# own figures when build-windows holds the Windows build (scripts/windows-tests.sh makes it).
#   bench/compare-windows.sh [--size-mb N] [--runs N]      (defaults 120 and 3)
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
cd "$repo_root"
install_packages time  # /usr/bin/time: CPU and peak memory of a program and what it starts
size_mb=120
runs=3
while [ $# -gt 0 ]; do
    case "$1" in
        --size-mb) size_mb="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        *) echo "usage: bench/compare-windows.sh [--size-mb N] [--runs N]" >&2; exit 2 ;;
    esac
done
linux_cli="$PWD/build-bench/converter/cli/tarvex-cli"
windows_cli="$PWD/build-windows/converter/cli/tarvex-cli.exe"
generator="$PWD/build-bench/tools/make_sample_recording"
if [ ! -x "$windows_cli" ] || ! command -v wine >/dev/null; then
    echo "compare-windows: no Windows build in build-windows (scripts/windows-tests.sh makes it)" \
         "or no Wine: left out" >&2
    exit 0
fi
cmake --build build-bench --target tarvex-cli make_sample_recording >/dev/null

export WINEPREFIX="$PWD/build-windows/wine-prefix" WINEDEBUG=-all LC_ALL=C.UTF-8
wineserver --persistent </dev/null >/dev/null 2>&1 || true
trap 'wineserver --kill >/dev/null 2>&1 || true; rm -rf "$folder"' EXIT
folder="$(mktemp -d /tmp/compare-windows-XXXXXX)"
cp data/KV_ECU.cfg "$folder/"
"$generator" "$folder/bench.osc" $((size_mb * 1000000 / 28)) >/dev/null
deflate=zlib
if grep -q '^TOOLS_ISAL:BOOL=ON' build-windows/CMakeCache.txt 2>/dev/null; then deflate=ISA-L; fi

# calc EXPRESSION: its value, by awk (in parentheses: a bare ">" would send awk's print to a file).
calc() { awk "BEGIN { print ($1) }"; }

# best_of COMMAND...: runs it $runs times; sets best_wall, best_cpu (s) and peak (MB).
best_of() {
    best_cpu=""
    peak=0
    for _ in $(seq "$runs"); do
        rm -f "$folder/bench.csv" "$folder/bench.xlsx"
        sync
        /usr/bin/time -o "$folder/time.txt" -f '%e %U %S %M' "$@" >/dev/null 2>&1
        read -r wall user system kib <"$folder/time.txt"
        local cpu
        cpu="$(calc "$user + $system")"
        if [ -z "$best_cpu" ] || [ "$(calc "$cpu < $best_cpu")" = 1 ]; then
            best_cpu="$cpu"
            best_wall="$wall"
        fi
        if [ "$kib" -gt "$peak" ]; then peak="$kib"; fi
    done
    peak=$((peak / 1024))
}

options=(-c "$folder/KV_ECU.cfg" -n -s ';' -d ',')
best_of wine "$windows_cli" --version
wine_wall="$best_wall"
wine_cpu="$best_cpu"
printf 'compare-windows: %s MB recording, %s runs each, %s cores, load %s\n' "$size_mb" "$runs" \
    "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '  Wine starting tarvex-cli.exe: %.2f s wall (left in below), %.2f s CPU (taken off)\n' \
    "$wine_wall" "$wine_cpu"
printf '  %-8s %-22s %9s %9s %9s\n' format build "wall s" "CPU s" "peak MB"
declare -A cpu
for format in csv xlsx; do
    best_of "$linux_cli" convert "${options[@]}" --format "$format" "$folder/bench.osc"
    cpu[linux_$format]="$best_cpu"
    printf '  %-8s %-22s %9.2f %9.2f %9d\n' "$format" "Linux" "$best_wall" "$best_cpu" "$peak"
    best_of wine "$windows_cli" convert "${options[@]}" --format "$format" "$folder/bench.osc"
    best_cpu="$(calc "$best_cpu - $wine_cpu")"
    cpu[windows_$format]="$best_cpu"
    printf '  %-8s %-22s %9.2f %9.2f %9d\n' "$format" "Windows (under Wine)" "$best_wall" \
        "$best_cpu" "$peak"
done
ratio="$(calc "${cpu[windows_xlsx]} / ${cpu[linux_xlsx]}")"
verdict=PASS
if [ "$(calc "$ratio > 1.3")" = 1 ]; then verdict=MISS; fi
printf '%s workbook CPU, Windows against Linux: %.2f times, target at most 1.3 (Windows deflate: %s)\n' \
    "$verdict" "$ratio" "$deflate"
printf '  table CPU, Windows against Linux: %.2f times\n' \
    "$(calc "${cpu[windows_csv]} / ${cpu[linux_csv]}")"
[ "$verdict" = PASS ]
