#!/usr/bin/env bash
# Builds everything and runs all tests: the unit tests, the end-to-end cases
# and the examples. BUILD_DIR and SANITIZE=ON select a sanitizer build.
set -euo pipefail
cd "$(dirname "$0")"
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLITPAS_SANITIZE="${SANITIZE:-OFF}" >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
