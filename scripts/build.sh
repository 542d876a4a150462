#!/usr/bin/env bash
# Configures and builds into ./build (or $RIS_BUILD_DIR): everything, or only the targets named,
# e.g. `scripts/build.sh radiology hospitaldb-create`. The build is a unity build (docs/build.md).
# With RIS_SANITIZE=1 the build has AddressSanitizer and UndefinedBehaviorSanitizer, without
# precompiled headers and compiling each file alone, in ./build-sanitize (or $RIS_BUILD_DIR).
# RIS_JOBS sets how many compilers run at once (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
extra=()
if [ "${RIS_SANITIZE:-}" = "1" ]; then
  build="${RIS_BUILD_DIR:-build-sanitize}"
  extra+=(-DRIS_SANITIZE=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DCMAKE_UNITY_BUILD=OFF)
else
  build="${RIS_BUILD_DIR:-build}"
  extra+=(-DRIS_SANITIZE=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=OFF -DCMAKE_UNITY_BUILD=ON)
fi
# CI optimises little (-Og) and keeps line tables only (-g1): its build is for the tests, and
# compiles in about half the time; a stack trace still names lines. Timings come from -O2 builds.
[ "${CI:-}" = "true" ] && extra+=(-DRIS_WARNINGS_AS_ERRORS=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-Og -g1 -DNDEBUG")
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${RIS_BUILD_TYPE:-RelWithDebInfo}" "${extra[@]}" >/dev/null
cmake --build "$build" --parallel "${RIS_JOBS:-$(nproc)}" ${1:+--target "$@"}
