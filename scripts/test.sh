#!/usr/bin/env bash
# Builds, starts a throw-away MariaDB server and runs every test (or those chosen by the ctest
# arguments given, e.g. `scripts/test.sh -L text`). Exits with ctest's status.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/lib/mariadb.sh"
. "$top/scripts/lib/build.sh"

[ "${VEMSOR_SKIP_SETUP:-0}" = 1 ] || bash "$top/scripts/setup.sh"
vem_build "$top"

dir=$(mktemp -d "${TMPDIR:-/tmp}/vemsor-test-db.XXXXXX")
cleanup() {
  mdb_stop "$dir"
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mdb_init "$dir"
started=0
for attempt in $(seq 1 20); do
  port=$((20000 + RANDOM % 30000))
  mdb_port_free "$port" || continue
  # Settings for a server whose data is thrown away: no waiting for the disk.
  if mdb_start "$dir" "$port" --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 \
       --innodb-buffer-pool-size=256M --max-connections=500; then
    started=1
    break
  fi
  grep -q 'Address already in use' "$dir/error.log" || exit 1
done
[ "$started" = 1 ] || { echo "no free port for the test server" >&2; exit 1; }

password=$(mdb_random_password)
mdb_create_user "$dir" vemsor_test "$password"

export VEMSOR_TEST_DB_HOST=127.0.0.1
export VEMSOR_TEST_DB_PORT=$port
export VEMSOR_TEST_DB_SOCKET=$dir/mariadb.sock
export VEMSOR_TEST_DB_USER=vemsor_test
export VEMSOR_TEST_DB_PASSWORD=$password
export QT_QPA_PLATFORM=offscreen

status=0
ctest --test-dir "${VEMSOR_BUILD_DIR:-$top/build}" --output-on-failure -j "$(nproc)" "$@" || status=$?
exit "$status"
