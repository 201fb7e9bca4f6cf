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
mdb_throwaway vemsor-test-db 256M
export QT_QPA_PLATFORM=offscreen

status=0
ctest --test-dir "${VEMSOR_BUILD_DIR:-$top/build}" --output-on-failure -j "$(nproc)" "$@" || status=$?
exit "$status"
