# Shared by local-db.sh and test.sh: a private MariaDB server in a directory of its own, with
# its own socket and loopback port, started and stopped by the PID it wrote. Never touches the
# system's MariaDB service or its configuration (--no-defaults everywhere).
#
# A server directory holds: data/ (the data directory), tmp/ (its temporary files), mariadb.sock, mariadbd.pid, error.log.

MARIADBD=${MARIADBD:-/usr/sbin/mariadbd}
MARIADB_INSTALL_DB=${MARIADB_INSTALL_DB:-/usr/bin/mariadb-install-db}
MARIADB_CLIENT=${MARIADB_CLIENT:-/usr/bin/mariadb}

# Prints the PID of the server of directory $1 if it is running.
mdb_pid() {
  local dir=$1 pid
  [ -f "$dir/mariadbd.pid" ] || return 1
  pid=$(cat "$dir/mariadbd.pid" 2>/dev/null) || return 1
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 1
  # A PID file left from an old run may name an unrelated process by now.
  grep -q mariadbd "/proc/$pid/cmdline" 2>/dev/null || return 1
  echo "$pid"
}

# mdb_init DIR: creates the data directory on first use. The account of the user running the
# script (root included) gets in through the socket only, by the operating system's word.
mdb_init() {
  local dir=$1
  [ -d "$dir/data/mysql" ] && return 0
  mkdir -p "$dir/data"
  chmod 700 "$dir" "$dir/data"
  local user_args=()
  [ "$(id -u)" -eq 0 ] && user_args=(--user=root)
  "$MARIADB_INSTALL_DB" --no-defaults --datadir="$dir/data" "${user_args[@]}" \
    --auth-root-authentication-method=socket --auth-root-socket-user="$(id -un)" \
    --skip-test-db >"$dir/install.log" 2>&1 || {
      echo "mariadb-install-db failed, see $dir/install.log" >&2
      return 1
    }
}

# mdb_start DIR PORT [extra mariadbd options]: starts the server and waits until it answers, at
# most MDB_START_SECONDS (30) seconds.
mdb_start() {
  local dir=$1 port=$2
  shift 2
  local user_args=()
  [ "$(id -u)" -eq 0 ] && user_args=(--user=root)
  : >"$dir/error.log"
  # Temporary tables in the server's own directory: whatever cleans /tmp cannot pull them away.
  mkdir -p "$dir/tmp"
  "$MARIADBD" --no-defaults --datadir="$dir/data" --socket="$dir/mariadb.sock" \
    --port="$port" --bind-address=127.0.0.1 --pid-file="$dir/mariadbd.pid" --tmpdir="$dir/tmp" \
    --log-error="$dir/error.log" --skip-log-bin "${user_args[@]}" "$@" </dev/null >/dev/null 2>&1 &
  local launched=$! i
  for i in $(seq 1 $((${MDB_START_SECONDS:-30} * 10))); do
    if [ -S "$dir/mariadb.sock" ] && "$MARIADB_CLIENT" --no-defaults --socket="$dir/mariadb.sock" \
         -u "$(id -un)" -e 'SELECT 1' >/dev/null 2>&1; then
      return 0
    fi
    kill -0 "$launched" 2>/dev/null || break
    sleep 0.1
  done
  kill "$launched" 2>/dev/null
  echo "the MariaDB server in $dir did not start:" >&2
  tail -n 15 "$dir/error.log" >&2
  return 1
}

# mdb_stop DIR: stops the server by its PID and waits for it to end.
mdb_stop() {
  local dir=$1 pid i
  pid=$(mdb_pid "$dir") || return 0
  kill "$pid" 2>/dev/null || return 0
  for i in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null
}

# mdb_sql DIR SQL...: runs statements as the administrating account through the socket.
mdb_sql() {
  local dir=$1
  shift
  "$MARIADB_CLIENT" --no-defaults --socket="$dir/mariadb.sock" -u "$(id -un)" -e "$*"
}

# mdb_create_user DIR USER PASSWORD: an account for localhost and 127.0.0.1 with every
# privilege on every database it creates or uses (DROP included: emptying a table truncates).
mdb_create_user() {
  local dir=$1 user=$2 password=$3 host
  for host in localhost 127.0.0.1; do
    mdb_sql "$dir" "CREATE OR REPLACE USER '$user'@'$host' IDENTIFIED BY '$password';
                    GRANT ALL PRIVILEGES ON \`%\`.* TO '$user'@'$host';"
  done
}

# Prints a random password of letters and digits.
mdb_random_password() {
  local s
  s=$(head -c 300 /dev/urandom | LC_ALL=C tr -dc 'A-Za-z0-9')
  echo "${s:0:24}"
}

# mdb_port_free PORT: true when nothing listens on 127.0.0.1:PORT.
mdb_port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# Prints a directory in memory (a tmpfs with at least 2 GiB free) for a throw-away server's files,
# or the temporary directory when the machine has none. On a disk every CREATE and DROP TABLE waits
# for its file syncs, whatever InnoDB is told: a database of 30 tables costs 2 s there, 0.3 s in memory.
mdb_memory_dir() {
  local dir=${VEMSOR_TEST_DB_TMPDIR:-/dev/shm} free_kb
  if [ -d "$dir" ] && [ -w "$dir" ] && [ "$(stat -f -c %T "$dir" 2>/dev/null)" = tmpfs ]; then
    free_kb=$(df -Pk "$dir" 2>/dev/null | awk 'NR==2 {print $4}')
    if [ "${free_kb:-0}" -ge $((2 * 1024 * 1024)) ]; then
      echo "$dir"
      return
    fi
  fi
  echo "${TMPDIR:-/tmp}"
}

# mdb_throwaway PREFIX BUFFER_POOL [BASE]: starts a server whose data is thrown away in a new
# temporary directory under BASE (default the temporary directory) on a free loopback port, creates
# a user with a random password, and exports VEMSOR_TEST_DB_HOST/_PORT/_SOCKET/_USER/_PASSWORD (and
# _SHORT_USER/_SHORT_PASSWORD of an account whose idle connections end after two seconds). It
# sets MDB_THROWAWAY_DIR; the caller stops the server with mdb_throwaway_stop (put it in an EXIT trap).
mdb_throwaway() {
  local prefix=$1 pool=${2:-256M} base=${3:-${TMPDIR:-/tmp}} attempt port started=0
  MDB_THROWAWAY_DIR=$(mktemp -d "$base/$prefix.XXXXXX")
  mdb_init "$MDB_THROWAWAY_DIR" || return 1
  for attempt in $(seq 1 20); do
    port=$((20000 + RANDOM % 30000))
    mdb_port_free "$port" || continue
    # No waiting for the disk: the data is thrown away.
    if mdb_start "$MDB_THROWAWAY_DIR" "$port" --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 \
         --innodb-buffer-pool-size="$pool" --max-connections=500; then
      started=1
      break
    fi
    grep -q 'Address already in use' "$MDB_THROWAWAY_DIR/error.log" || return 1
  done
  [ "$started" = 1 ] || { echo "no free port for a throw-away server" >&2; return 1; }
  local password short_password
  password=$(mdb_random_password)
  mdb_create_user "$MDB_THROWAWAY_DIR" vemsor_test "$password"
  # A second account whose connections the server ends after two idle seconds, for the tests of
  # connections left idle past the server's wait_timeout; every other account keeps the default.
  short_password=$(mdb_random_password)
  mdb_create_user "$MDB_THROWAWAY_DIR" vemsor_short "$short_password"
  mdb_sql "$MDB_THROWAWAY_DIR" "SET GLOBAL init_connect = 'SET SESSION wait_timeout = IF(CURRENT_USER() LIKE ''vemsor_short@%'', 2, @@SESSION.wait_timeout)'"
  export VEMSOR_TEST_DB_SHORT_USER=vemsor_short
  export VEMSOR_TEST_DB_SHORT_PASSWORD=$short_password
  export VEMSOR_TEST_DB_HOST=127.0.0.1
  export VEMSOR_TEST_DB_PORT=$port
  export VEMSOR_TEST_DB_SOCKET=$MDB_THROWAWAY_DIR/mariadb.sock
  export VEMSOR_TEST_DB_USER=vemsor_test
  export VEMSOR_TEST_DB_PASSWORD=$password
}

mdb_throwaway_stop() {
  [ -n "${MDB_THROWAWAY_DIR:-}" ] || return 0
  mdb_stop "$MDB_THROWAWAY_DIR"
  rm -rf "$MDB_THROWAWAY_DIR"
}
