# Shared by run.sh and test.sh: configure once, then build incrementally.
vem_build() {
  local top=$1 build=${VEMSOR_BUILD_DIR:-$1/build}
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$top" -B "$build" -G Ninja
  fi
  cmake --build "$build" -j "$(nproc)"
}
