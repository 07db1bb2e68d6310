#!/usr/bin/env bash
# Installs what building and running the programs needs, builds only the programs, and starts
# the program. The tests are scripts/test.sh's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVER_TESTS=OFF \
    -DTALVER_BENCH=OFF -DTALVER_PACKAGE_TESTS=OFF >/dev/null
cmake --build build --target talver talver-cli talver-print
exec ./build/talver "$@"
