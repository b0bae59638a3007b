#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# ./build-fuzz and runs one of them for a while:
#   scripts/fuzz.sh openplan|richtext [SECONDS]      (default 1800)
# The corpus grows in build-fuzz/corpus-TARGET from seeds the target writes; a crash
# is written to build-fuzz/crash-* and should become a regression case in fuzz/regressions/.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?openplan or richtext}
seconds=${2:-1800}
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELTARO_SANITIZE=address,undefined -DVELTARO_FUZZ=ON -DVELTARO_BUILD_TESTS=OFF -DVELTARO_BUILD_BENCH=OFF
cmake --build build-fuzz --parallel "$(nproc)" --target "fuzz_$target"
mkdir -p "build-fuzz/corpus-$target"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-fuzz
# The seeds come from the build (the template, the sample plan, documents the editor writes).
VELTARO_FUZZ_SEEDS="$PWD/corpus-$target" "bin/fuzz_$target" -runs=0 "corpus-$target" >/dev/null 2>&1 || true
"bin/fuzz_$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$PWD/" "corpus-$target" "../fuzz/regressions/$target"
