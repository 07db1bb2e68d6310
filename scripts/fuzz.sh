#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds; fails
# when a target finds a crash or a sanitizer report, and then shows its whole output.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTALVER_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz
artifacts=build-fuzz/artifacts
mkdir -p "$artifacts"
failed=0
for target in fuzz_dbf fuzz_expr; do
    work=$(mktemp -d)
    log=$(mktemp)
    cp -r "fuzz/corpus/${target#fuzz_}/." "$work/" 2>/dev/null || true
    echo "fuzzing $target for ${seconds}s"
    status=0
    ./build-fuzz/fuzz/"$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -print_final_stats=0 -artifact_prefix="$artifacts/$target-" "$work" >"$log" 2>&1 ||
        status=$?
    if [ "$status" -ne 0 ]; then
        cat "$log"
        echo "fuzzing: $target failed (exit $status); the input is in $artifacts/"
        failed=1
    else
        tail -n 3 "$log"
    fi
    rm -rf "$work" "$log"
done
[ "$failed" -eq 0 ] || exit 1
echo "fuzzing: no crash found"
