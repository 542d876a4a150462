#!/usr/bin/env bash
# Installs what is missing, checks that every source is formatted with the project's
# .clang-format, builds, starts a throw-away PostgreSQL server and runs every test headless
# through ctest: the database tests once on the embedded database and once on the server.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/check-format.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
scripts/pg-with-test-server.sh ctest --test-dir "${RIS_BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" "$@"
