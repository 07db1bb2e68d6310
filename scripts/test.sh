#!/usr/bin/env bash
# Installs what is missing, builds, runs every test, runs them all again under AddressSanitizer
# and UndefinedBehaviorSanitizer (build-asan), then each fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
jobs=$(nproc)
# ctest names a skipped test but not its reason: print the reasons from its log.
say_skips() {
    local log="$1/Testing/Temporary/LastTest.log"
    [ -f "$log" ] || return 0
    awk '/^\[ RUN      \]/ { name = $4 } /: Skipped$/ { getline why; print "skipped: " name ": " why }' \
        "$log"
}
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"
say_skips build

# Any sanitizer report (leaks at exit included) ends the process that made it with a failure,
# and so fails its test. The build runs the test programs to list their tests: the options hold
# for it too.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# -O1 with line tables only: half the compile time of -O2 -g on a small CI machine; traces keep
# their file and line.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVER_SANITIZE=ON \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
    -DTALVER_BENCH=OFF -DTALVER_PACKAGE_TESTS=OFF >/dev/null
cmake --build build-asan
QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j "$jobs"
say_skips build-asan

bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
