#!/usr/bin/env bash
# Builds, starts a throw-away MariaDB server, seeds it and runs a benchmark, printing its figures.
#
#   bench/run.sh table [seed and bench options]
#
# Seed options (passed to vemsor_seed): --products N --pictures N --movements N --warehouses N
# --jobs N --seed N --picture-bytes N. Bench options (passed to vemsor_bench): --runs N
# --warmups N --only a,b. Defaults are the full sizes: 10,000 products, 2,000 of them with a
# 100 kB picture, ten warehouses with 100,000 movement rows each.
# VEMSOR_BUILD_DIR chooses the build directory; VEMSOR_SKIP_SETUP=1 skips the package check.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/lib/mariadb.sh"
. "$top/scripts/lib/build.sh"

usage() {
  sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

bench=table
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  bench=$1
  shift
fi
[ "$bench" = table ] || { echo "unknown benchmark: $bench (there is: table)" >&2; usage; }

seed_args=()
bench_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --products|--pictures|--movements|--warehouses|--jobs|--seed|--picture-bytes)
      [ $# -ge 2 ] || usage
      seed_args+=("$1" "$2")
      shift 2 ;;
    --runs|--warmups|--only)
      [ $# -ge 2 ] || usage
      bench_args+=("$1" "$2")
      shift 2 ;;
    -h|--help) usage ;;
    *) echo "unknown option: $1" >&2; usage ;;
  esac
done

[ "${VEMSOR_SKIP_SETUP:-0}" = 1 ] || bash "$top/scripts/setup.sh"
vem_build "$top"
build=${VEMSOR_BUILD_DIR:-$top/build}

trap mdb_throwaway_stop EXIT
trap 'exit 130' INT TERM
mdb_throwaway vemsor-bench-db 256M

echo "== seeding"
"$build/bench/vemsor_seed" --database vemsor_bench --copy-without-pictures vemsor_bench_nopic ${seed_args[@]+"${seed_args[@]}"}
echo "== $bench"
"$build/bench/vemsor_bench" --database vemsor_bench --nopic-database vemsor_bench_nopic ${bench_args[@]+"${bench_args[@]}"}
