#!/usr/bin/env bash
# Builds, starts a throw-away MariaDB server and runs every test (or those chosen by the ctest
# arguments given, e.g. `scripts/test.sh -L text`). Exits with ctest's status.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/lib/mariadb.sh"
. "$top/scripts/lib/build.sh"

[ "${VEMSOR_SKIP_SETUP:-0}" = 1 ] || bash "$top/scripts/setup.sh"
vem_build "$top"

trap mdb_throwaway_stop EXIT
trap 'exit 130' INT TERM
# The server's files in memory where the machine allows: the tests create and drop hundreds of
# databases, and on a disk those file syncs were most of the suite's time.
mdb_throwaway vemsor-test-db 256M "$(mdb_memory_dir)"
export QT_QPA_PLATFORM=offscreen

status=0
ctest --test-dir "${VEMSOR_BUILD_DIR:-$top/build}" --output-on-failure -j "$(nproc)" "$@" || status=$?
exit "$status"
