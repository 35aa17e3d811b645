#!/usr/bin/env bash
# Builds the fuzz targets with clang in their own build folder and runs each
# for FUZZ_SECONDS (60) from the seeds; any finding fails the run and leaves
# its input in the build folder's findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${FUZZ_BUILD:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-60}
JOBS=${JOBS:-$(nproc)}

# clang and its runtime (libFuzzer and the sanitizers) are needed here only.
bash scripts/deps.sh clang libclang-rt-14-dev

cmake -S fuzz -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build "$BUILD" -j "$JOBS" --target fuzz_file_name fuzz_proxy_url

mkdir -p "$BUILD/findings"
for target in file_name proxy_url; do
  corpus="$BUILD/corpus/$target"
  mkdir -p "$corpus"
  echo "== fuzz_$target for ${SECONDS_EACH} s"
  "$BUILD/fuzz_$target" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
    -artifact_prefix="$BUILD/findings/$target-" "$corpus" "fuzz/seeds/$target"
done
echo "== no findings"
