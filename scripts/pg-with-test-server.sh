#!/usr/bin/env bash
# Runs a command beside a throw-away PostgreSQL test server of its own (scripts/pg-test-server.sh),
# which it reaches through RIS_TEST_PG, RIS_TEST_PG_USER and RIS_TEST_PG_PASSWORD, and stops and
# removes the server afterwards, whatever the command's outcome. When the server cannot be
# started the command runs without one and its PostgreSQL tests are skipped; in CI (CI=true),
# which must test both engines, that is a failure.
#
#   scripts/pg-with-test-server.sh ctest --test-dir build
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

# The socket lives in this folder: its path must stay short.
folder="$(mktemp -d /tmp/ris-pg.XXXXXX)"
cleanup() {
  "$here/pg-test-server.sh" stop "$folder" >/dev/null 2>&1 || true
  rm -rf "$folder"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

RIS_TEST_PG_PASSWORD="$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
export RIS_TEST_PG_PASSWORD
if exports="$("$here/pg-test-server.sh" start "$folder")"; then
  eval "$exports"
  echo "PostgreSQL test server: $RIS_TEST_PG"
elif [ "${CI:-}" = "true" ]; then
  echo "The PostgreSQL test server could not be started, and CI tests both engines." >&2
  exit 1
else
  echo "The PostgreSQL test server could not be started: the PostgreSQL tests will be skipped." >&2
  unset RIS_TEST_PG_PASSWORD
fi
"$@"
