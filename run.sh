#!/usr/bin/env bash
# Installs what is missing, builds the program and the database tool (not the tests), creates the
# demo database on first use and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh radiology hospitaldb-create
build="${RIS_BUILD_DIR:-build}"
folder="${RIS_DATABASE_FOLDER:-${XDG_DATA_HOME:-$HOME/.local/share}/RadiologyIS/database}"
if [ ! -f "$folder/RADIOLOGY.sqlite" ]; then
  mkdir -p "$folder"
  echo "Creating the demo database in $folder"
  if [ -n "${RIS_DEMO_PASSWORD:-}" ]; then
    "$build/hospitaldb/hospitaldb-create" --demo --password-env RIS_DEMO_PASSWORD "$folder"
  else
    "$build/hospitaldb/hospitaldb-create" --demo "$folder"
  fi
fi
export RIS_DATABASE_FOLDER="$folder"
exec "$build/src/app/radiology" "$@"
