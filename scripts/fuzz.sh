#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTALVER_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz
for target in fuzz_dbf fuzz_expr; do
    work=$(mktemp -d)
    cp -r "fuzz/corpus/${target#fuzz_}/." "$work/" 2>/dev/null || true
    echo "fuzzing $target for ${seconds}s"
    ./build-fuzz/fuzz/"$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -print_final_stats=0 "$work" 2>&1 | tail -n 3
    rm -rf "$work"
done
echo "fuzzing: no crash found"
