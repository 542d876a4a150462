#!/usr/bin/env bash
# A throw-away print service for the tests (Debian's CUPS), kept wholly inside one folder: its
# configuration, spool, logs and Unix socket (it listens on no network port). Its printers are
# made by the tests (lpadmin) on the backend "keepjob" (scripts/cups-keepjob-backend), which keeps
# each job in a folder instead of printing it.
#
#   scripts/cups-test-server.sh start FOLDER   starts it and prints the variable that names its
#                                              socket (RIS_TEST_CUPS) as a shell export; a test
#                                              that prints through it points CUPS_SERVER there
#   scripts/cups-test-server.sh stop FOLDER    stops it (the caller removes the folder); started
#                                              again in the same folder, it keeps its printers and
#                                              the jobs they had not finished
set -euo pipefail

action="${1:-}"
folder="${2:-}"
if [ -z "$action" ] || [ -z "$folder" ] || [ ! -d "$folder" ]; then
  echo "usage: $0 start|stop FOLDER" >&2
  exit 2
fi
folder="$(cd "$folder" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
cupsd=/usr/sbin/cupsd
socket="$folder/cups.sock"

start() {
  if [ ! -x "$cupsd" ] || [ ! -d /usr/lib/cups/filter ] || ! command -v lpadmin >/dev/null; then
    echo "The CUPS print service is not installed (Debian packages cups and cups-client)" >&2
    exit 1
  fi
  # The filters run as the service's own account, which must reach the spool inside the folder.
  chmod 0755 "$folder"
  local conf="$folder/etc" bin="$folder/bin"
  mkdir -p "$conf/ppd" "$bin/backend" "$folder/spool/tmp" "$folder/cache" "$folder/state" "$folder/log"
  for part in cgi-bin daemon driver filter monitor notifier; do
    [ -e "/usr/lib/cups/$part" ] && ln -sfn "/usr/lib/cups/$part" "$bin/$part"
  done
  local user group system_group
  if [ "$(id -u)" -eq 0 ]; then
    user=lp group=lp system_group=root
    # A backend owned by root and closed to others runs as root: it writes into the tests' folders.
    install -m 0700 "$here/cups-keepjob-backend" "$bin/backend/keepjob"
    chown root:lp "$folder/spool" "$folder/spool/tmp"
    chmod 0770 "$folder/spool"
    chmod 1770 "$folder/spool/tmp"
  else
    user="$(id -un)" group="$(id -gn)" system_group="$(id -gn)"
    install -m 0755 "$here/cups-keepjob-backend" "$bin/backend/keepjob"
  fi
  cat >"$conf/cups-files.conf" <<EOF
User $user
Group $group
SystemGroup $system_group
ServerRoot $conf
ServerBin $bin
RequestRoot $folder/spool
TempDir $folder/spool/tmp
CacheDir $folder/cache
StateDir $folder/state
AccessLog $folder/log/access_log
ErrorLog $folder/log/error_log
PageLog $folder/log/page_log
Printcap $folder/printcap
FileDevice No
Sandboxing Relaxed
EOF
  # Only the socket in this folder reaches it; whoever reaches the socket may do everything.
  cat >"$conf/cupsd.conf" <<EOF
Listen $socket
Browsing No
WebInterface No
LogLevel info
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  "$cupsd" -f -c "$conf/cupsd.conf" -s "$conf/cups-files.conf" >"$folder/log/cupsd.out" 2>&1 &
  echo $! >"$folder/cupsd.pid"
  for _ in $(seq 1 100); do
    if [ -S "$socket" ] && CUPS_SERVER="$socket" lpstat -r >/dev/null 2>&1; then
      echo "export RIS_TEST_CUPS='$socket'"
      return 0
    fi
    kill -0 "$(cat "$folder/cupsd.pid")" 2>/dev/null || break
    sleep 0.1
  done
  cat "$folder/log/cupsd.out" "$folder/log/error_log" >&2 2>/dev/null || true
  stop
  exit 1
}

stop() {
  [ -f "$folder/cupsd.pid" ] || return 0
  local pid
  pid="$(cat "$folder/cupsd.pid")"
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  rm -f "$folder/cupsd.pid"
}

case "$action" in
start) start ;;
stop) stop ;;
*)
  echo "usage: $0 start|stop FOLDER" >&2
  exit 2
  ;;
esac
