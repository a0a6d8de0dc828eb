#!/usr/bin/env bash
# A private Firebird server for the tests: run by the calling user as a child process, listening on
# loopback only, on a free port, with its own firebird.conf, its own security database and SYSDBA
# password and its own lock folder. It shares nothing with a system service of the same package.
#
#   firebird-test-server.sh start DIR   starts a server whose files live in DIR; prints its port.
#                                       DIR/password holds the SYSDBA password, DIR/databases.conf
#                                       takes aliases ("name = /path/to/file.fdb").
#   firebird-test-server.sh stop DIR    stops it (and kills it if it does not stop within 5 s).
#   firebird-test-server.sh run CMD...  starts one in a temporary folder, runs CMD with
#                                       OVERPRINT_TEST_SERVER=127.0.0.1/PORT and OVERPRINT_TEST_SERVER_USER /
#                                       _PASSWORD set, stops the server and returns CMD's exit code.
#
# Where no server can be started here, says why on stderr and exits with 77 (CTest's skip code).
set -uo pipefail

SERVER_BIN="${FIREBIRD_SERVER_BIN:-/usr/sbin/firebird}"
ISQL_BIN="${FIREBIRD_ISQL_BIN:-$(command -v isql-fb || command -v isql || true)}"
MESSAGES_FILE="${FIREBIRD_MESSAGES:-/usr/lib/x86_64-linux-gnu/firebird/3.0/firebird.msg}"
SKIP=77

skip() {
  echo "firebird test server: $*" >&2
  exit "$SKIP"
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

listening() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

write_config() {
  local dir=$1 port=$2
  cat >"$dir/firebird.conf" <<EOF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
ServerMode = Super
UdfAccess = None
AuthServer = Srp
UserManager = Srp
EOF
}

# The server reads its configuration and messages from $FIREBIRD and keeps its locks in $FIREBIRD_LOCK.
server_env() {
  export FIREBIRD="$1" FIREBIRD_LOCK="$1/lock" FIREBIRD_TMP="$1/tmp"
}

make_security_database() {
  local dir=$1 password
  password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
  printf '%s' "$password" >"$dir/password"
  chmod 600 "$dir/password"
  (
    server_env "$dir"
    "$ISQL_BIN" -q -user SYSDBA >"$dir/isql.log" 2>&1 <<EOF
create database '$dir/security3.fdb';
create user SYSDBA password '$password' using plugin Srp;
commit;
quit;
EOF
  ) || return 1
}

start() {
  local dir=$1
  [ -x "$SERVER_BIN" ] || skip "$SERVER_BIN is missing (Debian package firebird3.0-server)"
  [ -n "$ISQL_BIN" ] || skip "isql-fb is missing (Debian package firebird3.0-utils)"
  command -v python3 >/dev/null || skip "python3 is missing"
  mkdir -p "$dir/lock" "$dir/tmp" || skip "cannot make $dir"
  dir=$(cd "$dir" && pwd)
  [ -f "$MESSAGES_FILE" ] && ln -sf "$MESSAGES_FILE" "$dir/firebird.msg"
  [ -f "$dir/databases.conf" ] || : >"$dir/databases.conf"
  : >"$dir/plugins.conf"
  if [ ! -f "$dir/security3.fdb" ]; then
    write_config "$dir" 0
    make_security_database "$dir" || skip "cannot make a security database: $(tail -3 "$dir/isql.log" 2>/dev/null)"
  fi
  # A port taken between choosing and binding makes the server end at once: try another.
  local attempt port pid
  for attempt in 1 2 3 4 5; do
    port=${FIREBIRD_TEST_PORT:-$(free_port)}
    write_config "$dir" "$port"
    (
      server_env "$dir"
      exec setsid "$SERVER_BIN" >>"$dir/server.log" 2>&1 </dev/null
    ) &
    pid=$!
    echo "$pid" >"$dir/pid"
    echo "$port" >"$dir/port"
    for _ in $(seq 1 100); do
      if listening "$port"; then
        echo "$port"
        return 0
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  skip "the server did not start: $(tail -3 "$dir/server.log" 2>/dev/null)"
}

stop() {
  local dir=$1 pid
  [ -f "$dir/pid" ] || return 0
  pid=$(cat "$dir/pid")
  kill -TERM "$pid" 2>/dev/null || { rm -f "$dir/pid"; return 0; }
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
  rm -f "$dir/pid"
  return 0
}

RUN_DIR=""
run() {
  local port status
  RUN_DIR=$(mktemp -d "${TMPDIR:-/tmp}/overprint-fbserver.XXXXXX")
  port=$(start "$RUN_DIR") || { status=$?; rm -rf "$RUN_DIR"; exit "$status"; }
  trap 'stop "$RUN_DIR"; rm -rf "$RUN_DIR"' EXIT
  trap 'exit 130' INT TERM
  OVERPRINT_TEST_SERVER="127.0.0.1/$port" OVERPRINT_TEST_SERVER_USER=SYSDBA \
    OVERPRINT_TEST_SERVER_PASSWORD="$(cat "$RUN_DIR/password")" "$@"
}

case "${1:-}" in
  start) [ $# -eq 2 ] || { echo "usage: $0 start DIR" >&2; exit 2; }; start "$2" ;;
  stop) [ $# -eq 2 ] || { echo "usage: $0 stop DIR" >&2; exit 2; }; stop "$2" ;;
  run) shift; [ $# -ge 1 ] || { echo "usage: $0 run CMD..." >&2; exit 2; }; run "$@" ;;
  *) echo "usage: $0 start DIR | stop DIR | run CMD..." >&2; exit 2 ;;
esac
