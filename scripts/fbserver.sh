#!/bin/bash
# scripts/fbserver.sh start|stop DIR [PORT]: a private Firebird 3 SuperServer for the tests, bound to
# 127.0.0.1, with its own security database and configuration (nothing of the system's is touched).
# start listens on PORT (3051 by default) or the next free port, and leaves in DIR the files
# "porta" (the port) and "senha" (SYSDBA's password, readable by this user only); the databases
# go under DIR/data. stop ends the instance that start left running in DIR.
set -euo pipefail
cmd=$1; SRV=$(realpath -m "$2"); PORT=${3:-3051}
FB=$(dpkg -L firebird3.0-server-core | grep -m1 '/firebird/3.0$')
SECDIR=$(dpkg -L firebird3.0-server | grep -m1 '/firebird/3.0/system$')
FBSERVER=$(dpkg -L firebird3.0-server | grep -m1 '/sbin/firebird$')

# Ends the instance whose pid start wrote, if that process is still our server.
pare() {
  [ -f "$SRV/server.pid" ] || return 0
  local pid; pid=$(cat "$SRV/server.pid"); rm -f "$SRV/server.pid"
  [ "$(readlink -f "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$FBSERVER")" ] || return 0
  kill "$pid"
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid"
}

escrevaConf() {
  printf 'ServerMode = Super\nRemoteServicePort = %s\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %s\n' \
    "$1" "$SRV/security3.fdb" > "$SRV/firebird.conf"
}

ocupada() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

case $cmd in
start)
  pare  # left over by an interrupted run
  mkdir -p "$SRV/intl" "$SRV/lock" "$SRV/data"
  ln -sfn "$FB/plugins" "$SRV/plugins"; ln -sfn "$FB/firebird.msg" "$SRV/firebird.msg"
  ln -sfn "$FB/plugins.conf" "$SRV/plugins.conf"
  cp "$FB/intl/libfbintl.so" "$FB/intl/fbintl.conf" "$SRV/intl/"
  [ -f "$SRV/security3.fdb" ] || cp "$SECDIR/security3.fdb" "$SRV/security3.fdb"
  [ -s "$SRV/senha" ] || (umask 077; head -c 18 /dev/urandom | base64 | tr -d '/+=' > "$SRV/senha")
  export FIREBIRD="$SRV" FIREBIRD_LOCK="$SRV/lock"
  # The configuration must be in place before isql runs: without it the engine would take the
  # system's security database.
  escrevaConf "$PORT"
  printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$(cat "$SRV/senha")" \
    | isql-fb -q -user SYSDBA "$SRV/security3.fdb"   # embedded attach, no password needed
  for _ in $(seq 20); do
    while ocupada "$PORT"; do PORT=$((PORT + 1)); done
    escrevaConf "$PORT"
    nohup "$FBSERVER" > "$SRV/server.out" 2>&1 &  # no -p: -p PORT ignores RemoteBindAddress
    pid=$!
    echo "$pid" > "$SRV/server.pid"
    for _ in $(seq 50); do
      if ocupada "$PORT"; then
        # Another instance may have taken the port first: ours still runs only if it got it.
        sleep 0.2
        if kill -0 "$pid" 2>/dev/null; then echo "$PORT" > "$SRV/porta"; exit 0; fi
        break
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    pare
    PORT=$((PORT + 1))
  done
  cat "$SRV/server.out"; exit 1;;
stop)
  pare;;
*)
  echo "usage: $0 start|stop DIR [PORT]" >&2; exit 2;;
esac
