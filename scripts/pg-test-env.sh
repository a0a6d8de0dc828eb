#!/usr/bin/env bash
# A private PostgreSQL server for the tests, on a socket folder and a free TCP port of its own.
#
#   scripts/pg-test-env.sh start DIR PASSWORD   makes a cluster in DIR (user "op" with PASSWORD, database
#                                                "orders"), starts it and prints the environment:
#                                                  PG_PORT=PORT
#                                                  PG_SOCKET=DIR/socket
#   scripts/pg-test-env.sh stop DIR             stops that server
#
# Local socket connections are trusted; TCP connections on 127.0.0.1 need the password. As root the server
# runs as the "postgres" user of Debian's package (the server refuses to run as root); otherwise as the
# caller. The system's own clusters are not touched.
set -euo pipefail

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start DIR PASSWORD | stop DIR" >&2; exit 2; }
dir=$(realpath -m "$dir")
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
[ -n "$bin" ] && [ -x "$bin/initdb" ] || { echo "pg-test-env: the postgresql package is not installed" >&2; exit 3; }

as_server() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$cmd" in
start)
  password=${3:-}
  [ -n "$password" ] || { echo "pg-test-env: a password is needed" >&2; exit 2; }
  if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || { echo "pg-test-env: no postgres user to run the server as" >&2; exit 3; }
  fi
  mkdir -p "$dir/socket"
  printf '%s\n' "$password" >"$dir/pwfile"
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$dir"
    chown -R postgres "$dir"
  fi
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  as_server "$bin/initdb" -D "$dir/data" -U op --pwfile="$dir/pwfile" --auth-local=trust \
    --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  rm -f "$dir/pwfile"
  as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-p $port -k $dir/socket -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null ||
    { cat "$dir/server.log" >&2; exit 1; }
  as_server "$bin/createdb" -h "$dir/socket" -p "$port" -U op -E UTF8 orders
  echo "PG_PORT=$port"
  echo "PG_SOCKET=$dir/socket"
  ;;
stop)
  [ -d "$dir/data" ] && as_server "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 60 stop >/dev/null 2>&1 || true
  ;;
*)
  echo "usage: $0 start DIR PASSWORD | stop DIR" >&2
  exit 2
  ;;
esac
