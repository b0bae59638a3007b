#!/usr/bin/env bash
# Configures and builds Veltaro in ./build (ccache keeps rebuilds short).
set -euo pipefail
cd "$(dirname "$0")/.."
# Let ccache share results between checkouts in different folders (CI builds a fresh clone).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${VELTARO_CMAKE_ARGS:-}
cmake --build build --parallel "$(nproc)"
