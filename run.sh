#!/usr/bin/env bash
# Installs what is missing, builds the program and the database tool (not the tests), creates the
# demo database on first use and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
for argument in "$@"; do
  case "$argument" in
    -h | --help | -\?)
      cat <<'EOF'
Usage: ./run.sh [program options]
Installs what is missing (scripts/setup.sh), builds the program and the database tool into build/
(RIS_BUILD_DIR names another folder), creates the demo database on first use and starts the
program; the program options are handed to it.

The demo database is made in RIS_DATABASE_FOLDER, by default ~/.local/share/RadiologyIS/database,
when that folder holds none. Its users' passwords are printed once, when it is made; with
RIS_DEMO_PASSWORD set then, every demo user has that password instead. To get new passwords,
remove the folder (its data goes with it) and run ./run.sh again.

build/src/app/radiology --help tells how the program itself finds its database.
EOF
      exit 0
      ;;
  esac
done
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
