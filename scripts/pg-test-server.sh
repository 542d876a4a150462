#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests, kept wholly inside one folder: its data, its log
# and its Unix socket (it listens on no network port). Runs as the unprivileged `postgres`
# account when started by root.
#
#   scripts/pg-test-server.sh start FOLDER   starts it; the password of its superuser is taken
#                                            from RIS_TEST_PG_PASSWORD; prints the variables
#                                            that reach it (RIS_TEST_PG, RIS_TEST_PG_USER) as
#                                            shell exports
#   scripts/pg-test-server.sh stop FOLDER    stops it at once, as a crash of the server would (the
#                                            caller removes the folder)
#   scripts/pg-test-server.sh restart FOLDER stops it so if it runs, and starts it again on the data
#                                            it keeps
set -euo pipefail

action="${1:-}"
folder="${2:-}"
if [ -z "$action" ] || [ -z "$folder" ] || [ ! -d "$folder" ]; then
  echo "usage: $0 start|stop|restart FOLDER" >&2
  exit 2
fi
folder="$(cd "$folder" && pwd)"
data="$folder/data"
user=ris_test
port=5432

bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "PostgreSQL server programs not found (Debian package postgresql)" >&2
  exit 1
fi

as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

start() {
  if [ -z "${RIS_TEST_PG_PASSWORD:-}" ]; then
    echo "RIS_TEST_PG_PASSWORD is not set" >&2
    exit 1
  fi
  [ "$(id -u)" -eq 0 ] && chown postgres: "$folder"
  chmod 0711 "$folder"
  local pwfile="$folder/pwfile"
  (umask 077 && printf '%s\n' "$RIS_TEST_PG_PASSWORD" >"$pwfile")
  [ "$(id -u)" -eq 0 ] && chown postgres: "$pwfile"
  as_server "$bindir/initdb" -D "$data" -U "$user" --pwfile="$pwfile" --auth=scram-sha-256 \
    -E UTF8 --locale=C.UTF-8 >"$folder/initdb.log" 2>&1 || {
    rm -f "$pwfile"
    cat "$folder/initdb.log" >&2
    exit 1
  }
  rm -f "$pwfile"
  # Speed over durability: the data lives only as long as one test run.
  cat >>"$data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$folder'
port = $port
max_connections = 300
fsync = off
synchronous_commit = off
full_page_writes = off
shared_buffers = 64MB
log_min_messages = warning
EOF
  as_server "$bindir/pg_ctl" -D "$data" -l "$folder/server.log" -w -t 60 start >/dev/null || {
    cat "$folder/server.log" >&2
    exit 1
  }
  echo "export RIS_TEST_PG='$folder:$port/postgres'"
  echo "export RIS_TEST_PG_USER='$user'"
}

stop() {
  [ -f "$data/postmaster.pid" ] || return 0
  as_server "$bindir/pg_ctl" -D "$data" -m immediate -w -t 60 stop >/dev/null
}

restart() {
  stop
  as_server "$bindir/pg_ctl" -D "$data" -l "$folder/server.log" -w -t 60 start >/dev/null || {
    cat "$folder/server.log" >&2
    exit 1
  }
}

case "$action" in
  start) start ;;
  stop) stop ;;
  restart) restart ;;
  *) echo "usage: $0 start|stop|restart FOLDER" >&2; exit 2 ;;
esac
