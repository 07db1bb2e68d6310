#!/usr/bin/env bash
# Installs what is missing, builds, runs every test, then each fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
jobs=$(nproc)
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
