# Seeding for the benchmarks of the listings and inventory reports (sourced by bench/run.sh):
# one database, vemsor_bench, of the default size unless the seed options given say otherwise
# (10,000 products, 2,000 with a picture, ten warehouses of 100,000 movement rows each).
#   listing_seed BUILD_DIR [seed options]
listing_seed() {
  local build=$1
  shift
  "$build/bench/vemsor_seed" --database vemsor_bench "$@"
}
