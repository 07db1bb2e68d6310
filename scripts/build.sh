#!/usr/bin/env bash
# Configures and builds into ./build (Release with debug info) with the tests and benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVER_TESTS=ON \
    -DTALVER_BENCH=ON -DTALVER_PACKAGE_TESTS=ON >/dev/null
cmake --build build
