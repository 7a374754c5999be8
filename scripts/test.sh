#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs the whole test suite, compiles the product
# for Windows (syntax only), then runs every fuzz target for a bounded time
# when clang is available.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKELM_SANITIZE=ON
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"
# The product's sources compiled for Windows, syntax only.
scripts/check-windows.sh build-asan

fuzz_seconds=${KELM_FUZZ_SECONDS:-20}
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found, fuzz targets skipped"
  exit 0
fi
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELM_FUZZ=ON \
      -DCMAKE_CXX_COMPILER=clang++ -DKELM_SANITIZE=ON
cmake --build build-fuzz -j"$jobs" --target fuzzers
shopt -s nullglob
for f in build-fuzz/fuzz/fuzz_*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  # New inputs go to the first folder; the committed seeds are only read.
  args=("$corpus")
  [ -d "fuzz/seeds/$name" ] && args+=("fuzz/seeds/$name")
  [ -f "fuzz/$name.dict" ] && args=(-dict="fuzz/$name.dict" "${args[@]}")
  echo "fuzz: $name for ${fuzz_seconds}s"
  # Quick inputs are picked more often, so a slow one costs little time.
  "$f" -max_total_time="$fuzz_seconds" -print_final_stats=0 -entropic_scale_per_exec_time=1 "${args[@]}" \
    2> "build-fuzz/$name.log" \
    || { tail -50 "build-fuzz/$name.log"; echo "fuzz: $name found a fault"; exit 1; }
done
echo "fuzz: all targets ran clean"
