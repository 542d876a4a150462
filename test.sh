#!/usr/bin/env bash
# Installs what is missing, checks that every source is formatted with the project's
# .clang-format, builds, starts a throw-away PostgreSQL server and a throw-away print service and
# runs every test headless through ctest: the database tests once on the embedded database and
# once on the server.
# RIS_SANITIZE=1 ./test.sh does the same with the sanitizer build (see scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/check-format.sh
if [ "${RIS_SANITIZE:-}" = "1" ]; then
  export RIS_BUILD_DIR="${RIS_BUILD_DIR:-build-sanitize}"
  # The sanitizer runtime of Debian 12's gcc can misread a thread's dynamic TLS block at the leak
  # check at exit and crash there ("Tracer caught signal 11"); leaks are still found without it.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:intercept_tls_get_addr=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
scripts/pg-with-test-server.sh scripts/cups-with-test-server.sh ctest --test-dir "${RIS_BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" "$@"
