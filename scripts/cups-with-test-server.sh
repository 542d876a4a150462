#!/usr/bin/env bash
# Runs a command beside a throw-away print service of its own (scripts/cups-test-server.sh), which
# it names in RIS_TEST_CUPS, and stops and removes the service afterwards,
# whatever the command's outcome. When the service cannot be started the command runs without one
# and the tests that print through a real queue are skipped; in CI (CI=true) that is a failure.
#
#   scripts/cups-with-test-server.sh ctest --test-dir build
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

# The socket lives in this folder: its path must stay short.
folder="$(mktemp -d /tmp/ris-cups.XXXXXX)"
cleanup() {
  "$here/cups-test-server.sh" stop "$folder" >/dev/null 2>&1 || true
  rm -rf "$folder"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if exports="$("$here/cups-test-server.sh" start "$folder")"; then
  eval "$exports"
  echo "Print service for the tests: $RIS_TEST_CUPS"
elif [ "${CI:-}" = "true" ]; then
  echo "The print service for the tests could not be started, and CI prints through it." >&2
  exit 1
else
  echo "The print service for the tests could not be started: the tests that print through a queue will be skipped." >&2
fi
"$@"
