#!/usr/bin/env bash
# Installs what is missing, checks that every source is formatted with the project's
# .clang-format, builds, starts a throw-away PostgreSQL server and runs every test headless
# through ctest: the database tests once on the embedded database and once on the server.
# RIS_SANITIZE=1 ./test.sh does the same with the sanitizer build (see scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/check-format.sh
if [ "${RIS_SANITIZE:-}" = "1" ]; then
  export RIS_BUILD_DIR="${RIS_BUILD_DIR:-build-sanitize}"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
scripts/pg-with-test-server.sh ctest --test-dir "${RIS_BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" "$@"
