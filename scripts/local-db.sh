#!/usr/bin/env bash
# The per-user MariaDB server that scripts/run.sh uses: start | stop | status.
# Data under ~/.local/share/vemsor/mariadb, socket there, TCP on 127.0.0.1:33306, user "vemsor"
# whose generated password is kept in ~/.local/share/vemsor/mariadb/password (mode 600).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/mariadb.sh"

DIR=${VEMSOR_LOCAL_DB_DIR:-$HOME/.local/share/vemsor/mariadb}
PORT=${VEMSOR_LOCAL_DB_PORT:-33306}
USER_NAME=vemsor
PASSWORD_FILE=$DIR/password

case "${1:-}" in
  start)
    if pid=$(mdb_pid "$DIR"); then
      echo "local MariaDB already running (pid $pid, port $PORT)"
      exit 0
    fi
    mkdir -p "$DIR"
    chmod 700 "$DIR"
    mdb_init "$DIR"
    if ! mdb_port_free "$PORT"; then
      echo "port $PORT on 127.0.0.1 is taken by another program" >&2
      exit 1
    fi
    mdb_start "$DIR" "$PORT"
    if [ ! -s "$PASSWORD_FILE" ]; then
      (umask 077 && mdb_random_password >"$PASSWORD_FILE")
      mdb_create_user "$DIR" "$USER_NAME" "$(cat "$PASSWORD_FILE")"
    fi
    chmod 600 "$PASSWORD_FILE"
    echo "local MariaDB running (pid $(mdb_pid "$DIR"), 127.0.0.1:$PORT, socket $DIR/mariadb.sock)"
    ;;
  stop)
    if pid=$(mdb_pid "$DIR"); then
      mdb_stop "$DIR"
      echo "local MariaDB stopped (pid $pid)"
    else
      echo "local MariaDB is not running"
    fi
    ;;
  status)
    if pid=$(mdb_pid "$DIR"); then
      echo "local MariaDB running (pid $pid, 127.0.0.1:$PORT)"
    else
      echo "local MariaDB is not running"
      exit 3
    fi
    ;;
  password)
    cat "$PASSWORD_FILE"
    ;;
  *)
    echo "usage: $0 start|stop|status|password" >&2
    exit 2
    ;;
esac
