#!/usr/bin/env bash
# Configures and builds into ./build (or $RIS_BUILD_DIR). With RIS_SANITIZE=1 the build has
# AddressSanitizer and UndefinedBehaviorSanitizer, without precompiled headers, in
# ./build-sanitize (or $RIS_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
extra=()
if [ "${RIS_SANITIZE:-}" = "1" ]; then
  build="${RIS_BUILD_DIR:-build-sanitize}"
  extra+=(-DRIS_SANITIZE=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON)
else
  build="${RIS_BUILD_DIR:-build}"
  extra+=(-DRIS_SANITIZE=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=OFF)
fi
[ "${CI:-}" = "true" ] && extra+=(-DRIS_WARNINGS_AS_ERRORS=ON)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${RIS_BUILD_TYPE:-RelWithDebInfo}" "${extra[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
