#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz and runs each one for SECONDS
# (default 30) from a copy of its committed corpus. Exits non-zero when any target found a
# crash or a sanitizer report, naming the target and the input that caused it.
#   fuzz/run.sh [SECONDS]
set -euo pipefail

seconds="${1:-30}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
    echo "usage: fuzz/run.sh [SECONDS]" >&2
    exit 2
fi

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo_root/build-fuzz"
targets=(fuzz_profile_file fuzz_keyed_file fuzz_language_file fuzz_recording
    fuzz_manager_names fuzz_manager_lists)

# clang, libFuzzer and the sanitizers' runtimes, cmake and ninja: Debian packages only.
source "$repo_root/scripts/setup.sh"
install_packages clang libclang-rt-14-dev cmake ninja-build

CC=clang CXX=clang++ cmake -S "$repo_root" -B "$build" -G Ninja -DTOOLS_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failed=()
for target in "${targets[@]}"; do
    # A working copy of the corpus: what the run adds stays in the build folder.
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target"
    log="$build/logs/$target.log"
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    cp -n "$repo_root/fuzz/corpus/$target"/* "$corpus"/
    rm -f "$artifacts"/*

    echo "== $target: ${seconds}s"
    status=0
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus" >"$log" 2>&1 || status=$?
    grep -E "^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)" "$log" || true
    found=("$artifacts"/*)
    if [ "$status" -ne 0 ] || [ -e "${found[0]}" ]; then
        echo "FAILED: $target (exit $status); log: $log"
        for artifact in "${found[@]}"; do
            [ -e "$artifact" ] && echo "  artifact: $artifact"
        done
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing found faults in: ${failed[*]}"
    exit 1
fi
echo "No faults found in ${#targets[@]} targets."
