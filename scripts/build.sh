#!/usr/bin/env bash
# Configures and builds into ./build (or $RIS_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${RIS_BUILD_DIR:-build}"
extra=()
[ "${CI:-}" = "true" ] && extra+=(-DRIS_WARNINGS_AS_ERRORS=ON)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${RIS_BUILD_TYPE:-RelWithDebInfo}" "${extra[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
